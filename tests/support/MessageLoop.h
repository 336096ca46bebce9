#pragma once

#include <juce_events/juce_events.h>

namespace qs::test
{
/** Runs the message loop of the test's own (message) thread until the
    condition holds or the time is up; true when the condition held. */
template <typename Condition>
bool runMessageLoopUntil (Condition&& condition, int timeoutMs = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

/** Runs the message loop for the given time. */
inline void runMessageLoopFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace qs::test
