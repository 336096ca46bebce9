/*
 * Splits a text at a separator into items and joins items back into a text. Nothing is escaped, so
 * an item that contains the separator comes back as several.
 */
#include "framework/presets/DelimitedText.h"

namespace zt
{

DelimitedText::DelimitedText (juce::juce_wchar separatorCharacter)
    : separator (juce::String::charToString (separatorCharacter))
{
}

DelimitedText::DelimitedText (const juce::String& text, juce::juce_wchar separatorCharacter)
    : DelimitedText (separatorCharacter)
{
    // An empty text means no items, whereas a lone separator gives two empty ones.
    if (text.isEmpty())
        return;

    auto rest = text;

    for (;;)
    {
        const auto at = rest.indexOfChar (separatorCharacter);

        if (at < 0)
        {
            items.add (rest);
            break;
        }

        items.add (rest.substring (0, at));
        rest = rest.substring (at + 1);
    }
}

void DelimitedText::add (const juce::String& item)
{
    items.add (item);
}

void DelimitedText::addInt (int value)
{
    items.add (juce::String (value));
}

juce::String DelimitedText::get (int index) const
{
    // StringArray answers an empty string for an index out of range.
    return items[index];
}

juce::String DelimitedText::toString() const
{
    return items.joinIntoString (separator);
}

} // namespace zt
