/*
 * Builds a JUCE text button from a set of options, applied once in the constructor, and lets the
 * mouse hit it only where both JUCE's own test and the chosen hit area agree.
 */
#include "framework_ui/RichTextButton.h"

namespace zt
{

RichTextButton::RichTextButton (const juce::String& name)
    : RichTextButton (name, Options())
{
}

RichTextButton::RichTextButton (const juce::String& name, const Options& options)
    : LeftClickOnly<juce::TextButton> (name)
{
    // JUCE's button takes its name as its text too, so the text is cleared and the name remains
    // for the component alone.
    setButtonText ({});

    for (const auto& property : options.properties)
        getProperties().set (property.name, property.value);

    setClickingTogglesState (options.clickingTogglesState);
    setRadioGroupId (options.radioGroupId, juce::sendNotification);

    if (options.lookAndFeel != nullptr)
        setLookAndFeel (options.lookAndFeel);

    for (const auto& [colourId, colour] : options.colours)
        setColour (colourId, colour);

    setWantsKeyboardFocus (options.wantsKeyboardFocus);
    setHitAreaMode (fromLookAndFeel);
}

bool RichTextButton::hitTest (int x, int y)
{
    return juce::TextButton::hitTest (x, y) && isInsideHitArea (x, y);
}

} // namespace zt
