/*
 * Steps a sprite from one frame to another on a timer. Each tick computes the frame from the
 * elapsed time instead of counting ticks, so late or missed ticks do not stretch the animation.
 */
#include "framework_ui/AbstractSpriteComponent.h"

#include <cstdlib>

namespace zt
{

AbstractSpriteComponent::~AbstractSpriteComponent() = default;

void AbstractSpriteComponent::setFrame (int frame)
{
    showFrameIfValid (frame);
}

void AbstractSpriteComponent::showFrameIfValid (int frame)
{
    if (frame < 0 || frame >= getNumFrames() || frame == currentFrame)
        return;

    currentFrame = frame;
    repaint();
}

void AbstractSpriteComponent::animateToFrame (int frame, int durationMs)
{
    stopTimer();

    startFrame = currentFrame;
    targetFrame = frame;

    if (targetFrame == currentFrame)
        return;

    if (durationMs <= 0)
    {
        showFrameIfValid (targetFrame);
        return;
    }

    startTime = juce::Time::getMillisecondCounter();
    endTime = startTime + (juce::uint32) durationMs;

    // The distance is at least 1 here, because equal frames returned above. Ten frames in 1000 ms
    // tick every 100 ms; a hundred would need 10 ms and get the minimum.
    const auto distance = (juce::uint32) std::abs ((juce::int64) targetFrame - startFrame);
    const auto interval = juce::jmax ((juce::uint32) minimumFrameIntervalMs, (juce::uint32) durationMs / distance);
    startTimer ((int) interval);
}

void AbstractSpriteComponent::timerCallback()
{
    // Differences of the counter stay right when it wraps round.
    const auto elapsed = juce::Time::getMillisecondCounter() - startTime;
    const auto duration = endTime - startTime;
    int frame = targetFrame;

    // From frame 0 to 10 in 1000 ms, 350 ms gives frame 3. The 64-bit product cannot overflow.
    if (elapsed < duration)
        frame = startFrame + (int) (((juce::int64) targetFrame - startFrame) * (juce::int64) elapsed / (juce::int64) duration);
    else
        stopTimer();

    showFrameIfValid (frame);
}

} // namespace zt
