#pragma once

// A host's transport that plays on and changes its tempo every few blocks,
// asked on the audio thread while the message thread loads states.
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <atomic>
#include <iterator>

namespace qs::test
{
class RunningTransport : public juce::AudioPlayHead
{
public:
    static constexpr double tempos[] = { 96.0, 120.0, 133.5, 174.0 };

    /** One call per block: the tempo changes every fourth, the position moves half a beat each. */
    juce::Optional<PositionInfo> getPosition() const override
    {
        const auto call = calls.fetch_add (1, std::memory_order_relaxed);
        PositionInfo position;
        position.setBpm (tempos[(size_t) (call / 4) % std::size (tempos)]);
        position.setPpqPosition (0.5 * (double) (call + 1));
        position.setIsPlaying (true);
        return position;
    }

    static bool isOneOfTheTempos (double bpm)
    {
        return std::find (std::begin (tempos), std::end (tempos), bpm) != std::end (tempos);
    }

    mutable std::atomic<long> calls { 0 };
};
} // namespace qs::test
