#include "framework/core/PluginSetupSlot.h"

namespace zt
{
// Atomic: the slots of every core in the process, on their own audio threads, draw from it.
std::atomic<int> PluginSetupSlot::generationCounter { 1 };

int PluginSetupSlot::nextGeneration() noexcept
{
    return generationCounter.fetch_add (1, std::memory_order_relaxed) + 1;
}

void PluginSetupSlot::growToFit (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    if (buffer.getNumChannels() >= numChannels && buffer.getNumSamples() >= numSamples)
        return;

    buffer.setSize (juce::jmax (numChannels, buffer.getNumChannels()),
                    juce::jmax (numSamples, buffer.getNumSamples()),
                    false, true, false);
    buffer.clear();
}

PluginSetupSlot::PluginSetupSlot (const juce::String& slotName)
    : name (slotName)
{
    outputBuffer.clear();
}

std::unique_ptr<PluginSetup> PluginSetupSlot::exchangeSetup (std::unique_ptr<PluginSetup> newSetup) noexcept
{
    auto previous = std::move (setup);
    setup = std::move (newSetup);
    active.store (true);
    generation = nextGeneration();
    elapsed = 0.0f;
    return previous;
}

std::unique_ptr<PluginSetup> PluginSetupSlot::takeSetup() noexcept
{
    active.store (false);
    generation = nextGeneration();
    elapsed = 0.0f;
    return std::move (setup);
}

void PluginSetupSlot::prepareBlock (float* const* blockInputs, int numSamples, int numOutputChannels, float blockSampleRate)
{
    // Only blocks beyond what was preallocated or reserved grow it here: the one
    // allocation the audio path allows, for hosts that exceed what they announced.
    growToFit (outputBuffer, numOutputChannels, numSamples);

    blockSize = numSamples;
    sampleRate = blockSampleRate;
    inputs = blockInputs;
}

void PluginSetupSlot::processBlock (bool isSpillover)
{
    if (! isActive() || setup == nullptr)
        return;

    // A rate of 0 (no prepare seen yet) would make the elapsed time infinite.
    if (isSpillover)
        elapsed += (float) blockSize / (sampleRate > 0.0f ? sampleRate : 44100.0f);

    auto* engine = setup->getEngine();

    if (engine == nullptr)
    {
        outputBuffer.clear();
        return;
    }

    auto* const* outputs = outputBuffer.getArrayOfWritePointers(); // marks the buffer as holding signal

    if (setup->consumeSideChainChanged())
        engine->setSideChainChannels (setup->getEffectiveSideChainChannels());

    engine->process (outputs, inputs, blockSize);
}
} // namespace zt
