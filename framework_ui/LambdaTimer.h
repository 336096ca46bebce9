#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace zt
{

/** A timer that calls a function object; started and stopped like any juce::Timer. */
class LambdaTimer : public juce::Timer
{
public:
    LambdaTimer() = default;
    ~LambdaTimer() override;

    /** May be empty: the timer then ticks without effect. */
    void setFunction (std::function<void()> newFunction);

    void timerCallback() override;

private:
    std::function<void()> function;

    JUCE_DECLARE_NON_COPYABLE (LambdaTimer)
};

} // namespace zt
