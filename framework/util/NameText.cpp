#include "framework/util/NameText.h"

namespace zt
{
namespace
{
    constexpr juce::juce_wchar replacementCharacter = 0xfffd;

    bool isControl (juce::juce_wchar c)
    {
        return c < 0x20 || (c >= 0x7f && c <= 0x9f);
    }

    /** The embeddings, overrides and isolates that reorder the text around
        them: a right-to-left override makes "x<RLO>pfk.exe" read as a
        preset file. The marks (U+200E, U+200F) only set a direction. */
    bool isBidirectionalControl (juce::juce_wchar c)
    {
        return (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
    }

    bool isUnicodeCharacter (juce::juce_wchar c)
    {
        return c <= 0x10ffff && ! (c >= 0xd800 && c <= 0xdfff) && c != 0xfffe && c != 0xffff;
    }

    class NameInputFilter : public juce::TextEditor::InputFilter
    {
    public:
        explicit NameInputFilter (int limit) : maxLength (limit) {}

        juce::String filterNewText (juce::TextEditor& editor, const juce::String& newInput) override
        {
            const auto text = cleanNameText (newInput);

            if (maxLength <= 0)
                return text;

            const auto kept = editor.getTotalNumChars() - editor.getHighlightedRegion().getLength();
            return text.substring (0, juce::jmax (0, maxLength - kept));
        }

    private:
        const int maxLength;
    };

    /** Gives the field the focus once its window is on screen and focused:
        the X server focuses a window only after it has been mapped. Held in
        the field's properties, so it goes with the field. */
    class FocusWhenShowing : public juce::ReferenceCountedObject,
                             private juce::Timer
    {
    public:
        static constexpr const char* propertyName = "zt_focusWhenShowing";

        explicit FocusWhenShowing (juce::TextEditor& editor) : field (&editor)
        {
            startTimer (intervalMilliseconds);
        }

    private:
        void timerCallback() override
        {
            if (field == nullptr)
            {
                stopTimer();
                return;
            }

            if (field->isShowing())
                field->grabKeyboardFocus();

            if (field->hasKeyboardFocus (false) || ++attempts > maxAttempts)
            {
                stopTimer();
                // Deletes this object: nothing of it is touched after the call.
                field->getProperties().remove (propertyName);
            }
        }

        static constexpr int intervalMilliseconds = 20;
        static constexpr int maxAttempts = 250;

        juce::Component::SafePointer<juce::TextEditor> field;
        int attempts = 0;
    };
} // namespace

juce::String cleanNameText (const juce::String& text)
{
    juce::Array<juce::juce_wchar> characters;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c == '\t' || c == '\n' || c == '\r')
            characters.add (' ');
        else if (! isUnicodeCharacter (c))
            characters.add (replacementCharacter);
        else if (! isControl (c) && ! isBidirectionalControl (c))
            characters.add (c);
    }

    characters.add (0);
    return juce::String (juce::CharPointer_UTF32 (characters.getRawDataPointer()));
}

juce::String fileNameForName (const juce::String& name, const juce::String& whenEmpty)
{
    const auto legal = juce::File::createLegalFileName (cleanNameText (name)).trimCharactersAtStart (". ").trim();
    return legal.isEmpty() ? whenEmpty : legal;
}

void prepareNameField (juce::TextEditor& field, int maxLength)
{
    const auto text = cleanNameText (field.getText());
    field.setText (maxLength > 0 ? text.substring (0, maxLength) : text, false);
    field.setInputFilter (new NameInputFilter (maxLength), true);
    field.setSelectAllWhenFocused (true);

    // First in its window's focus order, ahead of the buttons.
    field.setExplicitFocusOrder (1);
    field.getProperties().set (FocusWhenShowing::propertyName, new FocusWhenShowing (field));
}

} // namespace zt
