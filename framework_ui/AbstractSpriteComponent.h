#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** A component that shows one frame of an animation and can move to another
    frame over time, linearly and in whole frames, ending on the target.

    The animation timer never ticks faster than every 40 ms: a short
    animation skips frames instead. A frame change repaints only when the
    shown frame really changes. Message thread only.
*/
class AbstractSpriteComponent : public juce::Component,
                                private juce::Timer
{
public:
    ~AbstractSpriteComponent() override;

    virtual int getNumFrames() const = 0;

    int getCurrentFrame() const noexcept { return currentFrame; }

    /** Shows the frame at once; a frame outside the animation is ignored. A
        running animation goes on. */
    void setFrame (int frame);

    /** Moves to the frame over the duration; with no duration, at once. A new
        call replaces a running animation, and a call to the frame shown
        just stops it. */
    void animateToFrame (int frame, int durationMs);

    /** The animation timer's interval in milliseconds, 0 while none runs. */
    int getAnimationInterval() const noexcept { return getTimerInterval(); }

    static constexpr int minimumFrameIntervalMs = 40;

protected:
    AbstractSpriteComponent() = default;

    void timerCallback() override;

private:
    void showFrameIfValid (int frame);

    int currentFrame = 0;
    int startFrame = 0;
    juce::uint32 startTime = 0;
    int targetFrame = 0;
    juce::uint32 endTime = 0;

    JUCE_DECLARE_NON_COPYABLE (AbstractSpriteComponent)
};

} // namespace zt
