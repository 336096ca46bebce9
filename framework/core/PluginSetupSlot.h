#pragma once

#include "framework/core/PluginSetup.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>

namespace zt
{
class PluginSetupSlots;

/** One place in which a setup runs: the current slot, or a spillover slot in
    which a displaced setup plays out its tail on silence.

    Everything but `active` is touched only by the thread that currently runs
    the slots (the audio thread, or the message thread while it holds the
    processor's callback lock).
*/
class PluginSetupSlot
{
public:
    static constexpr int preallocatedChannels = 16;
    static constexpr int preallocatedSamples = 16384;

    PluginSetupSlot (const juce::String& name);

    const juce::String& getName() const noexcept { return name; }
    bool isActive() const noexcept { return active.load(); }

    PluginSetup* getSetup() const noexcept { return setup.get(); }
    int getGeneration() const noexcept { return generation; }
    float getElapsedSeconds() const noexcept { return elapsed; }

    const juce::AudioBuffer<float>& getOutputBuffer() const noexcept { return outputBuffer; }

    /** Grows a block buffer to hold at least the given channels and samples (cleared when it grows). */
    static void growToFit (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples);

    /** The process-wide counter that orders slot changes; shared by every core. */
    static int nextGeneration() noexcept;

private:
    friend class PluginSetupSlots;

    /** Puts a setup in and answers the one it held. */
    std::unique_ptr<PluginSetup> exchangeSetup (std::unique_ptr<PluginSetup> newSetup) noexcept;
    std::unique_ptr<PluginSetup> takeSetup() noexcept;

    /** Message thread, no audio running: room for blocks of up to this size. */
    void reserve (int numChannels, int numSamples) { growToFit (outputBuffer, numChannels, numSamples); }

    void prepareBlock (float* const* blockInputs, int numSamples, int numOutputChannels, float blockSampleRate);
    void processBlock (bool isSpillover);
    bool outputHasSignal() const noexcept { return isActive() && ! outputBuffer.hasBeenCleared(); }

    const juce::String name;
    std::atomic<bool> active { false };
    std::unique_ptr<PluginSetup> setup;
    int generation = 0;
    float elapsed = 0.0f;
    float* const* inputs = nullptr;
    int blockSize = 0;
    float sampleRate = 44100.0f;
    juce::AudioBuffer<float> outputBuffer { preallocatedChannels, preallocatedSamples };

    static std::atomic<int> generationCounter;

    JUCE_DECLARE_NON_COPYABLE (PluginSetupSlot)
};
} // namespace zt
