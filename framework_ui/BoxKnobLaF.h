#pragma once

#include "framework_ui/BoxStationaryWidgetLookAndFeelBase.h"

namespace zt::box
{

/** Draws a rotary slider as the box's frame for its position: frame 0 at the
    minimum, the last frame at the maximum, the nearest frame between. */
class KnobLaF : public StationaryWidgetLookAndFeelBase
{
public:
    /** Starts the box's preloading in the mode. */
    KnobLaF (Box* box, Box::PreloadFrames mode, int releaseDelaySeconds);
    ~KnobLaF() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;

private:
    /** The frame of a position of 0 to 1 among that many frames. */
    static int getFrameForPosition (int numFrames, float sliderPosProportional);

    JUCE_DECLARE_NON_COPYABLE (KnobLaF)
};

} // namespace zt::box
