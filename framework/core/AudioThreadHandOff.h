#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

namespace zt
{
/** Runs one call on the audio thread at the start of its next block.

    The requester waits while the audio thread is alive; when no block has been
    served for `timeout` ms it stops trusting the audio thread and runs the call
    itself under the processor's callback lock, so the two can never overlap.
    The pending flag is always consumed by an atomic exchange: exactly one of
    the two threads runs the call.
*/
class AudioThreadHandOff
{
public:
    static constexpr int defaultTimeoutMs = 250;
    static constexpr int pollIntervalMs = 10;

    AudioThreadHandOff() = default;

    /** Set before audio runs; the call must not allocate or lock. */
    void setFunction (std::function<void()> newFunction) { function = std::move (newFunction); }
    void clearFunction() { function = nullptr; }

    void setTimeoutMs (int newTimeout) noexcept { timeoutMs = newTimeout; }
    int getTimeoutMs() const noexcept { return timeoutMs; }

    /** Requesting thread (not the audio thread): returns once the call has run. */
    void request (juce::AudioProcessor* processor);

    /** Audio thread, first thing in each block. */
    void serve (juce::AudioProcessor* processor, bool markAlive) noexcept;

    bool isPending() const noexcept { return pending.load(); }
    bool isDone() const noexcept { return done.load(); }
    bool isAudioAlive() const noexcept { return audioAlive.load(); }

private:
    bool runIfPendingFor (juce::AudioProcessor* processor);

    std::function<void()> function;
    std::atomic<juce::AudioProcessor*> requestedProcessor { nullptr };
    std::atomic<bool> pending { false };
    std::atomic<bool> done { true };
    int timeoutMs = defaultTimeoutMs;
    std::atomic<bool> audioAlive { true };

    JUCE_DECLARE_NON_COPYABLE (AudioThreadHandOff)
};
} // namespace zt
