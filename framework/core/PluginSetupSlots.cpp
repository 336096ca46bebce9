/*
 * Renders a block by running the current setup on a copy of the host's input and the displaced
 * setups on silence, then adding their outputs together. Slots go through two passes: prepareBlock
 * hands them buffers and sizes, then processBlock renders, and mixing starts only after both.
 * Installing a setup pushes the previous one into a spillover slot, where process keeps it
 * sounding until a layout change or the periodic check retires it. Setups leave the slots through
 * the garbage queue, so rendering does not delete them.
 */
#include "framework/core/PluginSetupSlots.h"

namespace zt
{
namespace
{
// Sums over the buses, so a stereo and a mono layout give 3 and an empty array gives 0.
int countChannels (const juce::Array<juce::AudioChannelSet>& layouts) noexcept
{
    int count = 0;

    for (const auto& layout : layouts)
        count += layout.size();

    return count;
}

// The fallback keeps the retirement interval positive: a rate of 0 gives 4410 samples rather than
// 0.
float usableRate (float sampleRate) noexcept
{
    return sampleRate > 0.0f ? sampleRate : 44100.0f;
}
} // namespace

PluginSetupSlots::PluginSetupSlots (Owner* slotsOwner, int numSpilloverSlots)
    : owner (slotsOwner)
{
    // A negative count would turn into a huge size_t, hence the clamp; the loop below then adds no
    // slots.
    spilloverSlots.reserve ((size_t) juce::jmax (0, numSpilloverSlots));

    for (int i = 0; i < numSpilloverSlots; ++i)
        spilloverSlots.push_back (std::make_unique<PluginSetupSlot> (juce::String::formatted ("spilloverSlot%d", i)));

    inputCopy.clear();
    silence.clear();
}

PluginSetupSlots::~PluginSetupSlots()
{
    // The hand-off drops its function first, so it cannot reach the slots while they are being
    // emptied.
    handOff.clearFunction();
    pendingSetup.reset();
    currentSlot.takeSetup().reset();
    garbage.testAndClearPending();
    garbage.collect();
    spilloverSlots.clear();
}

// Buffers grow but never shrink, and growing clears them, so silence stays zeroed. The channel
// count has to cover inputs and outputs alike, as both kinds of buffer get it.
void PluginSetupSlots::reserve (int numChannels, int maximumBlockSize)
{
    PluginSetupSlot::growToFit (inputCopy, numChannels, maximumBlockSize);
    PluginSetupSlot::growToFit (silence, numChannels, maximumBlockSize);
    currentSlot.reserve (numChannels, maximumBlockSize);

    for (auto& slot : spilloverSlots)
        slot->reserve (numChannels, maximumBlockSize);
}

void PluginSetupSlots::setPendingSetup (std::unique_ptr<PluginSetup> setup)
{
    pendingSetup = std::move (setup);
}

// The rate is compared exactly, so any change of rate or layout ends a spillover tail.
bool PluginSetupSlots::layoutsMatch (const PluginSetup& setup,
                                     const juce::Array<juce::AudioChannelSet>& inputLayouts,
                                     const juce::Array<juce::AudioChannelSet>& outputLayouts,
                                     float sampleRate)
{
    return setup.getInputLayouts() == inputLayouts
        && setup.getOutputLayouts() == outputLayouts
        && setup.getSampleRate() == sampleRate;
}

void PluginSetupSlots::process (float* const* outputs, const float* const* inputs, int numSamples,
                                const juce::Array<juce::AudioChannelSet>& inputLayouts,
                                const juce::Array<juce::AudioChannelSet>& outputLayouts,
                                float sampleRate)
{
    const int numInputs = countChannels (inputLayouts);
    const int numOutputs = countChannels (outputLayouts);

    // Only blocks beyond what was preallocated or reserved grow the buffers here.
    PluginSetupSlot::growToFit (inputCopy, numInputs, numSamples);
    PluginSetupSlot::growToFit (silence, numInputs, numSamples);

    // The copy is taken before any engine writes, since the host's inputs and outputs are the same channels.
    for (int channel = 0; channel < numInputs; ++channel)
        inputCopy.copyFrom (channel, 0, inputs[channel], numSamples);

    auto* const* copiedInputs = inputCopy.getArrayOfWritePointers();
    auto* const* silentInputs = silence.getArrayOfWritePointers();

    if (currentSlot.isActive())
        currentSlot.prepareBlock (copiedInputs, numSamples, numOutputs, sampleRate);

    for (auto& slot : spilloverSlots)
    {
        if (! slot->isActive())
            continue;

        if (slot->getSetup() == nullptr || ! layoutsMatch (*slot->getSetup(), inputLayouts, outputLayouts, sampleRate))
        {
            // Retiring makes the slot inactive, so the render and mix loops below skip it in this
            // same block.
            retire (*slot);
            continue;
        }

        slot->prepareBlock (silentInputs, numSamples, numOutputs, sampleRate);
    }

    currentSlot.processBlock (false);

    for (auto& slot : spilloverSlots)
        slot->processBlock (true);

    if (numSamples > 0)
    {
        for (int channel = 0; channel < numOutputs; ++channel)
        {
            // The current slot overwrites the host channel, even with zeros, which removes the
            // input left there; tails are then added, so 0.5 and 0.2 give 0.7.
            if (currentSlot.outputHasSignal())
                juce::FloatVectorOperations::copy (outputs[channel], currentSlot.outputBuffer.getReadPointer (channel), numSamples);
            else
                juce::FloatVectorOperations::clear (outputs[channel], numSamples);

            for (auto& slot : spilloverSlots)
                if (slot->outputHasSignal())
                    juce::FloatVectorOperations::add (outputs[channel], slot->outputBuffer.getReadPointer (channel), numSamples);
        }
    }

    // At 48000 Hz the countdown restarts at 4800, so with blocks of 512 the tenth block takes it
    // to -320 and triggers the next check.
    retireCountdown -= numSamples;

    if (retireCountdown < 0)
    {
        checkRetirements();
        retireCountdown = (int) (usableRate (sampleRate) / 10.0f);
    }
}

void PluginSetupSlots::checkRetirements()
{
    for (auto& slot : spilloverSlots)
    {
        if (! slot->isActive())
            continue;

        auto* setup = slot->getSetup();

        if (setup == nullptr || slot->getElapsedSeconds() >= maximumTailSeconds
            || setup->isTailFinished (slot->getElapsedSeconds()))
            retire (*slot);
    }
}

void PluginSetupSlots::retire (PluginSetupSlot& slot)
{
    garbage.push (slot.takeSetup());
}

void PluginSetupSlots::installPendingSetup (Owner* ownerToNotify)
{
    if (pendingSetup == nullptr)
        return;

    // Moving it out first means hasPendingSetup already answers false inside the owner's
    // callbacks.
    auto newSetup = std::move (pendingSetup);

    if (ownerToNotify != nullptr)
        ownerToNotify->setupAboutToChange (changeReason, newSetup.get());

    auto displaced = currentSlot.exchangeSetup (std::move (newSetup));

    // The displaced setup is still held here, so the owner can read it; it is null on the first
    // installation.
    if (ownerToNotify != nullptr)
        ownerToNotify->setupChanged (changeReason, displaced.get());

    if (displaced == nullptr)
        return;

    displaced->markRetired();
    displaced->retired();

    if (spilloverSlots.empty())
    {
        garbage.push (std::move (displaced));
        return;
    }

    PluginSetupSlot* target = nullptr;

    for (auto& slot : spilloverSlots)
    {
        if (! slot->isActive())
        {
            target = slot.get();
            break;
        }
    }

    // With every slot busy, the lowest generation marks the tail that started first: among 7, 5
    // and 9 the second slot is taken.
    if (target == nullptr)
    {
        target = spilloverSlots.front().get();

        for (auto& slot : spilloverSlots)
            if (slot->getGeneration() < target->getGeneration())
                target = slot.get();
    }

    // The exchange restarts the elapsed time at 0 and answers the tail it cut off, or null if the
    // slot was free.
    garbage.push (target->exchangeSetup (std::move (displaced)));
}
} // namespace zt
