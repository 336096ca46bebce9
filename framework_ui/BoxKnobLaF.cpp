/*
 * Paints a rotary slider by turning its position into a frame number and asking the box for that
 * frame on each paint, so no image is held between paints.
 */
#include "framework_ui/BoxKnobLaF.h"

namespace zt::box
{

KnobLaF::KnobLaF (Box* boxToDraw, Box::PreloadFrames mode, int releaseDelaySeconds)
    : StationaryWidgetLookAndFeelBase (boxToDraw, releaseDelaySeconds)
{
    if (box != nullptr)
        box->preloadFrames (mode);
}

KnobLaF::~KnobLaF() = default;

int KnobLaF::getFrameForPosition (int numFrames, float sliderPosProportional)
{
    if (numFrames <= 1)
        return 0;

    // Single precision, as the frames were made: 0.005 of 101 frames is frame 1.
    const auto frame = (int) ((float) (numFrames - 1) * sliderPosProportional + 0.5f);
    // The added 0.5 makes the truncating cast round to nearest. The clamp keeps positions outside
    // 0 to 1 on an existing frame: 1.2 of 5 frames gives 5, clamped to 4.
    return juce::jlimit (0, numFrames - 1, frame);
}

void KnobLaF::drawRotarySlider (juce::Graphics& g, int, int, int, int,
                                float sliderPosProportional, float, float, juce::Slider& slider)
{
    if (box == nullptr || box->getNumFrames() == 0)
        return;

    const auto image = box->getFrame (getFrameForPosition (box->getNumFrames(), sliderPosProportional));

    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (getSpriteOpacity (slider));
    image.drawAt (g, 0, 0);
}

} // namespace zt::box
