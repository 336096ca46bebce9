#pragma once

#include "framework_ui/BoxStationaryWidgetLookAndFeelBase.h"

namespace zt::box
{

/** Draws a toggle button as one of the box's named images, chosen by the
    button's toggle state and whether it is pressed, under the mouse or
    disabled.

    The layout names the images of the two states:
        0 "on"/"off", 1 "off"/"on", 2 "up"/"down", 3 "down"/"up",
        4 "left"/"right", 5 "right"/"left", 6 "in"/"out", 7 "out"/"in"
    (toggled on / toggled off). Any other layout draws nothing. For a name N,
    the over image is N_over or N-over, else the normal one; the pressed
    image is N_pressed or N-pressed, else "mid", else the over one; the
    disabled image is N_disabled or N-disabled, else "disabled", else none,
    and a disabled button then draws its normal image faded.
*/
class SwitchLaF : public StationaryWidgetLookAndFeelBase
{
public:
    /** Decodes the images of the layout at once. */
    SwitchLaF (Box* box, int layout, int releaseDelaySeconds);
    ~SwitchLaF() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    struct ImageSet
    {
        ScaledImage normal, over, pressed, disabled;
    };

    ImageSet loadImageSet (const juce::String& name) const;

    ImageSet onImages, offImages;

    JUCE_DECLARE_NON_COPYABLE (SwitchLaF)
};

} // namespace zt::box
