/*
 * Gives sprite look-and-feels a shared disabled opacity, a mask hit test and the release of
 * decoded frames at destruction, each of which tolerates a null box.
 */
#include "framework_ui/BoxLookAndFeelBase.h"

namespace zt::box
{

float getSpriteOpacity (const juce::Component& component)
{
    return component.isEnabled() ? 1.0f : component.findColour (disabledAlphaColourId).getFloatAlpha();
}

LookAndFeelBase::LookAndFeelBase (Box* boxToDraw, int releaseDelay)
    : box (boxToDraw), frameReleaseDelaySeconds (releaseDelay)
{
    setColour (disabledAlphaColourId, juce::Colours::black.withAlpha (0.5f));
}

LookAndFeelBase::~LookAndFeelBase()
{
    // Members of derived classes are already destroyed here, so images they held no longer keep
    // frames in use.
    if (box == nullptr || frameReleaseDelaySeconds < 0)
        return;

    if (frameReleaseDelaySeconds == 0)
        box->releaseIdleFrames();
    else if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        box->startReleaseTimer (frameReleaseDelaySeconds * 1000);
}

bool LookAndFeelBase::hitTest (juce::Component&, int x, int y)
{
    return box == nullptr || box->isHitAt (x, y);
}

} // namespace zt::box
