#pragma once

#include "framework/core/ParameterAddress.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace zt
{
class Parameter;

/** One complete model instance: parameters, the audio engine, the layout and
    rate the engine was prepared for, its own tempo and the preset it came from.

    The message thread writes parameters and fields as plain stores which the
    audio thread reads once per block; only the side-chain change flag is
    exchanged atomically.
*/
class PluginSetup
{
public:
    /** The audio side of a setup. */
    class Engine
    {
    public:
        virtual ~Engine() = default;

        virtual void process (float* const* outputs, float* const* inputs, int numSamples) = 0;
        virtual void prepare (int numInputs, int numOutputs, float sampleRate) = 0;
        virtual void setSideChainChannels (int numChannels) = 0;
        virtual void setBpm (float bpm) = 0;
        virtual void setPosition (double wholeNotes);
        virtual int getLatency (int blockSize) = 0;

        /** Sets one engine parameter and answers the value it applied, normalised. */
        virtual float setParameter (const ParameterAddress& address, int engineIndex, float value) = 0;
    };

    /** Flags of parameterChanged: a non-zero low byte means the value changed. */
    static constexpr int valueChangedMask = 0xff;
    static constexpr int countsForDirtyFlag = 0x100;

    /** The tempos a document may carry; outside them it is refused. */
    static constexpr double minimumBpm = 1.0;
    static constexpr double maximumBpm = 1000.0;

    PluginSetup() = default;
    virtual ~PluginSetup() = default;

    PluginSetup (const PluginSetup&) = delete;
    PluginSetup& operator= (const PluginSetup&) = delete;

    /** Asked by a spillover slot while this retired setup keeps running on silence. */
    virtual bool isTailFinished (float secondsSinceRetired);

    /** Called once on the setup that a newer one displaces from the current slot. */
    virtual void retired();

    virtual int parameterChanged (const ParameterAddress& address, int flags);
    virtual Parameter* getParameter (const ParameterAddress& address) = 0;
    virtual void pushParameterToEngine (const ParameterAddress& address);
    virtual std::unique_ptr<juce::XmlElement> createXml() = 0;
    virtual juce::String loadFromXml (const juce::XmlElement& xml, int stateMode) = 0;
    virtual Engine* getEngine() = 0;

    /** Prepares the engine again when the layouts differ from the ones it has. */
    void setBusesLayout (const juce::AudioProcessor::BusesLayout& layout);
    void prepareEngine();

    const juce::Array<juce::AudioChannelSet>& getInputLayouts() const noexcept { return inputLayouts; }
    const juce::Array<juce::AudioChannelSet>& getOutputLayouts() const noexcept { return outputLayouts; }

    float getSampleRate() const noexcept { return sampleRate; }
    void setSampleRate (float newSampleRate) noexcept { sampleRate = newSampleRate; }

    bool setSourceBankName (const juce::String& name);
    bool setSourcePresetName (const juce::String& name);
    bool setSourcePresetId (const juce::String& id);
    const juce::String& getSourceBankName() const noexcept { return sourceBankName; }
    const juce::String& getSourcePresetName() const noexcept { return sourcePresetName; }
    const juce::String& getSourcePresetId() const noexcept { return sourcePresetId; }

    /** The setup's own tempo; true when it changed. */
    bool setBpm (float newBpm);
    float getBpm() const noexcept { return bpm; }

    /** Stores the request and flags it for the audio thread when it changed. */
    void setRequestedSideChainChannels (int numChannels);
    int getRequestedSideChainChannels() const noexcept { return requestedSideChainChannels; }

    /** Audio thread: true once after each change of the request. */
    bool consumeSideChainChanged() noexcept { return sideChainChanged.exchange (false); }

    /** The side-chain channels the engine is told: the request, capped by the second input bus. */
    int getEffectiveSideChainChannels() const;

    bool isRetired() const noexcept { return retiredFlag.load(); }
    void markRetired() noexcept { retiredFlag.store (true); }

    juce::String getParameterName (const ParameterAddress& address);
    float getParameterNormalised (const ParameterAddress& address);
    float getParameterDefaultNormalised (const ParameterAddress& address);
    int getParameterInt (const ParameterAddress& address);

private:
    template <typename, int>
    friend class LockFreeGarbageCollection;

    juce::String sourceBankName, sourcePresetName, sourcePresetId;
    float bpm = 120.0f;
    int requestedSideChainChannels = 0;
    std::atomic<bool> sideChainChanged { false };
    juce::Array<juce::AudioChannelSet> inputLayouts, outputLayouts;
    float sampleRate = 0.0f;

    // Set by whichever thread installs the displacing setup; others may read it.
    std::atomic<bool> retiredFlag { false };

    // Links the setup into the garbage collection's overflow list when its FIFO is full.
    PluginSetup* nextGarbage = nullptr;
};
} // namespace zt
