#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The family's flat button: a filled rectangle with a stroked vector icon
    or a centred text, in the accent colours while the button is down.

    A button that toggles on click counts as down exactly while it is on, so
    the A and B buttons show the current slot the way a held button looks;
    any other button is down while pressed. Mouse-over is not shown.
*/
class QorsButtonLookAndFeel : public juce::LookAndFeel_V2
{
public:
    QorsButtonLookAndFeel();
    ~QorsButtonLookAndFeel() override;

    /** The icon and the part of its own coordinate space that is fitted into
        the button with the placement flags (juce::RectanglePlacement). An
        empty path or an area without width or height draws no icon. */
    void setIcon (const juce::Path& icon, const juce::PathStrokeType& stroke,
                  juce::Rectangle<float> iconArea, int placementFlags);

    /** The text's ascent as a fraction of the button height. */
    void setTextHeightRatio (float ratio);

    /** Whether the button is drawn down, by the rule above. */
    static bool isDrawnDown (const juce::Button& button, bool isPressed);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOver, bool isPressed) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOver, bool isPressed) override;

private:
    juce::Path icon;
    juce::PathStrokeType iconStroke { 1.0f };
    juce::Rectangle<float> iconArea;
    int iconPlacement = juce::RectanglePlacement::centred;
    float textHeightRatio = 0.5f;
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QorsButtonLookAndFeel)
};
