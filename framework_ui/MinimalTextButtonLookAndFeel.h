#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace zt
{

/** A text-only button look: no body, the text in the button's on or off
    colour, half as opaque while disabled. */
class MinimalTextButtonLookAndFeel : public juce::LookAndFeel_V2
{
public:
    explicit MinimalTextButtonLookAndFeel (juce::Justification justification = juce::Justification::centred,
                                           std::optional<juce::Font> font = std::nullopt);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

private:
    std::optional<juce::Font> font;
    juce::Justification justification;

    JUCE_DECLARE_NON_COPYABLE (MinimalTextButtonLookAndFeel)
};

} // namespace zt
