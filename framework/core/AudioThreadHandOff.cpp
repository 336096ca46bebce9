/*
 * Runs a single queued call either on the audio thread, from serve, or on the waiting requester
 * once the audio thread counts as dead. The pending exchange decides which of the two runs it, and
 * done releases the waiter.
 */
#include "framework/core/AudioThreadHandOff.h"

namespace zt
{
bool AudioThreadHandOff::runIfPendingFor (juce::AudioProcessor* processor)
{
    if (requestedProcessor.load() != processor)
        return false;

    bool expected = true;

    if (! pending.compare_exchange_strong (expected, false))
        return false;

    if (function)
        function();

    // Cleared before done is set, because the released requester may store its next processor at
    // once.
    requestedProcessor.store (nullptr);
    done.store (true);
    return true;
}

void AudioThreadHandOff::request (juce::AudioProcessor* processor)
{
    requestedProcessor.store (processor);
    done.store (false);
    // Set last, so whoever wins the exchange already sees this request's processor and a cleared
    // done.
    pending.store (true);

    const auto start = juce::Time::getMillisecondCounter();

    while (! done.load())
    {
        if (audioAlive.load())
        {
            juce::Thread::sleep (pollIntervalMs);

            // With the default 250 ms limit, silence costs about 25 polls of 10 ms before the
            // fallback.
            if (! done.load() && juce::Time::getMillisecondCounter() - start >= (juce::uint32) timeoutMs)
                audioAlive.store (false);

            continue;
        }

        if (processor != nullptr)
        {
            const juce::ScopedLock callbackLock (processor->getCallbackLock());
            runIfPendingFor (processor);
        }
        else
        {
            runIfPendingFor (processor);
        }

        // The audio thread took the request between our checks: it sets done right after.
        if (! done.load())
            juce::Thread::yield();
    }
}

void AudioThreadHandOff::serve (juce::AudioProcessor* processor, bool markAlive) noexcept
{
    if (markAlive)
        audioAlive.store (true);

    runIfPendingFor (processor);
}
} // namespace zt
