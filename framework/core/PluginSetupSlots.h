#pragma once

#include "framework/core/AudioThreadHandOff.h"
#include "framework/core/LockFreeGarbageCollection.h"
#include "framework/core/PluginSetupSlot.h"

#include <memory>
#include <vector>

namespace zt
{
/** The current setup and the spillover setups of one core.

    A new setup waits as the pending setup until the audio thread installs it
    (through the hand-off) or the requester does so under the callback lock.
    A displaced setup keeps running on silence in a spillover slot until its
    tail has finished or 10 s have passed; then it is retired through the
    lock-free garbage collection and deleted on the message thread, never on
    the audio thread.
*/
class PluginSetupSlots
{
public:
    /** Hears setup changes; the core implements it. */
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void setupAboutToChange (int reason, PluginSetup* newSetup) = 0;
        virtual void setupChanged (int reason, PluginSetup* displacedSetup) = 0;
    };

    static constexpr int garbageCapacity = 64;
    static constexpr float maximumTailSeconds = 10.0f;
    using Garbage = LockFreeGarbageCollection<PluginSetup, garbageCapacity>;

    PluginSetupSlots (Owner* owner, int numSpilloverSlots);
    ~PluginSetupSlots();

    /** One block, in place on the host's channels (outputs and inputs may be the same array). */
    void process (float* const* outputs, const float* const* inputs, int numSamples,
                  const juce::Array<juce::AudioChannelSet>& inputLayouts,
                  const juce::Array<juce::AudioChannelSet>& outputLayouts,
                  float sampleRate);

    /** Message thread, no audio running (the host's prepare): makes room for
        blocks of up to this many channels and samples, so that blocks the host
        announced never grow a buffer on the audio thread. */
    void reserve (int numChannels, int maximumBlockSize);

    /** Message thread: the setup that the next installation makes current (an earlier one is deleted). */
    void setPendingSetup (std::unique_ptr<PluginSetup> setup);
    bool hasPendingSetup() const noexcept { return pendingSetup != nullptr; }

    /** Makes the pending setup current; notifies the owner when one is given. */
    void installPendingSetup (Owner* ownerToNotify);

    void setChangeReason (int reason) noexcept { changeReason = reason; }
    int getChangeReason() const noexcept { return changeReason; }

    AudioThreadHandOff& getHandOff() noexcept { return handOff; }
    Garbage& getGarbage() noexcept { return garbage; }

    PluginSetup* getCurrentSetup() const noexcept { return currentSlot.getSetup(); }
    const PluginSetupSlot& getCurrentSlot() const noexcept { return currentSlot; }
    int getNumSpilloverSlots() const noexcept { return (int) spilloverSlots.size(); }
    const PluginSetupSlot& getSpilloverSlot (int index) const { return *spilloverSlots[(size_t) index]; }
    Owner* getOwner() const noexcept { return owner; }

private:
    void retire (PluginSetupSlot& slot);
    void checkRetirements();
    static bool layoutsMatch (const PluginSetup& setup,
                              const juce::Array<juce::AudioChannelSet>& inputLayouts,
                              const juce::Array<juce::AudioChannelSet>& outputLayouts,
                              float sampleRate);

    static constexpr int maxStackChannels = 31;

    Owner* const owner;
    std::vector<std::unique_ptr<PluginSetupSlot>> spilloverSlots;
    int retireCountdown = 0;
    Garbage garbage;
    PluginSetupSlot currentSlot { "currentSlot" };
    juce::AudioBuffer<float> inputCopy { PluginSetupSlot::preallocatedChannels, PluginSetupSlot::preallocatedSamples };
    juce::AudioBuffer<float> silence { PluginSetupSlot::preallocatedChannels, PluginSetupSlot::preallocatedSamples };
    std::unique_ptr<PluginSetup> pendingSetup;
    int changeReason = 1;
    AudioThreadHandOff handOff;

    JUCE_DECLARE_NON_COPYABLE (PluginSetupSlots)
};
} // namespace zt
