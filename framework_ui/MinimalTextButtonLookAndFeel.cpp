/*
 * Paints no button background and draws the text over the button's full bounds, with the
 * justification and optional font given at construction.
 */
#include "framework_ui/MinimalTextButtonLookAndFeel.h"

namespace zt
{

MinimalTextButtonLookAndFeel::MinimalTextButtonLookAndFeel (juce::Justification justificationToUse,
                                                            std::optional<juce::Font> fontToUse)
    : font (std::move (fontToUse)), justification (justificationToUse)
{
}

void MinimalTextButtonLookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

juce::Font MinimalTextButtonLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // A font given at construction ignores the button height; otherwise the base class chooses
    // one.
    return font.has_value() ? *font : LookAndFeel_V2::getTextButtonFont (button, buttonHeight);
}

void MinimalTextButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto colourId = button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;
    // Passing false keeps parent components out of the lookup, so the colour comes from the button
    // or its look.
    auto colour = button.findColour (colourId, false);

    if (! button.isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);

    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (colour);
    // Text that does not fit on two lines is squeezed and finally cut with an ellipsis.
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), justification, 2);
}

} // namespace zt
