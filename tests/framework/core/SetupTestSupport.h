#pragma once

// Test doubles for the setup slots: a setup that is its own recording engine,
// a processor that only supplies the callback lock, and an owner that counts
// the setup hooks. Everything the audio thread touches here is lock-free and
// allocation-free, so the doubles can run inside the zero-allocation tests.
#include "framework/core/PluginSetup.h"
#include "framework/core/PluginSetupSlots.h"
#include "tests/support/MessageLoop.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <limits>
#include <memory>

namespace qs::test
{
/** Shared by every setup of one test: who was made, who died where. */
struct SetupLog
{
    std::atomic<int> created { 0 };
    std::atomic<int> deleted { 0 };
    std::atomic<int> deletedOffMessageThread { 0 };
};

inline constexpr float tailNeverFinishes = std::numeric_limits<float>::infinity();

class FakeSetup : public zt::PluginSetup, public zt::PluginSetup::Engine
{
public:
    /** Writes `level` plus its input to every output; its tail finishes after `tailSeconds`. */
    FakeSetup (SetupLog& setupLog, float outputLevel, float tailLength = 0.0f)
        : log (setupLog), level (outputLevel), tailSeconds (tailLength)
    {
        ++log.created;
    }

    ~FakeSetup() override
    {
        ++log.deleted;

        if (! juce::MessageManager::existsAndIsCurrentThread())
            ++log.deletedOffMessageThread;
    }

    bool isTailFinished (float secondsSinceRetired) override { return secondsSinceRetired >= tailSeconds; }
    void retired() override { ++retiredCalls; }

    zt::Parameter* getParameter (const zt::ParameterAddress&) override { return nullptr; }
    std::unique_ptr<juce::XmlElement> createXml() override { return std::make_unique<juce::XmlElement> ("setup"); }
    juce::String loadFromXml (const juce::XmlElement&, int) override { return {}; }
    zt::PluginSetup::Engine* getEngine() override { return this; }

    void process (float* const* outputs, float* const* inputs, int numSamples) override
    {
        ++processCalls;

        for (int channel = 0; channel < numOutputs; ++channel)
            for (int i = 0; i < numSamples; ++i)
                outputs[channel][i] = level + (channel < numInputs ? inputs[channel][i] : 0.0f);
    }

    void prepare (int inputs, int outputs, float engineRate) override
    {
        ++prepareCalls;
        numInputs = inputs;
        numOutputs = outputs;
        preparedRate = engineRate;
    }

    void setSideChainChannels (int numChannels) override
    {
        ++sideChainCalls;
        sideChainChannels = numChannels;
    }

    void setBpm (float) override {}
    int getLatency (int) override { return 0; }
    float setParameter (const zt::ParameterAddress&, int, float value) override { return value; }

    SetupLog& log;
    const float level;
    const float tailSeconds;
    int numInputs = 2, numOutputs = 2;
    float preparedRate = 0.0f;
    int prepareCalls = 0, sideChainCalls = 0, sideChainChannels = -1;
    std::atomic<int> processCalls { 0 };
    std::atomic<int> retiredCalls { 0 };
};

inline juce::AudioProcessor::BusesLayout stereoLayout()
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    return layout;
}

/** A setup prepared the way the core prepares one for stereo at 44100 Hz. */
inline std::unique_ptr<FakeSetup> makePreparedSetup (SetupLog& log, float level, float tailSeconds = 0.0f)
{
    auto setup = std::make_unique<FakeSetup> (log, level, tailSeconds);
    setup->setSampleRate (44100.0f);
    setup->setBusesLayout (stereoLayout());
    return setup;
}

/** Counts the setup hooks; safe to call from the audio thread. */
class RecordingOwner : public zt::PluginSetupSlots::Owner
{
public:
    void setupAboutToChange (int reason, zt::PluginSetup* newSetup) override
    {
        lastReason = reason;
        lastNewSetup = newSetup;
        ++aboutToChangeCalls;
    }

    void setupChanged (int reason, zt::PluginSetup* displaced) override
    {
        lastReason = reason;
        lastDisplaced = displaced;
        ++changedCalls;
    }

    std::atomic<int> aboutToChangeCalls { 0 }, changedCalls { 0 }, lastReason { 0 };
    std::atomic<zt::PluginSetup*> lastNewSetup { nullptr }, lastDisplaced { nullptr };
};

/** Only its callback lock and offline flag are used. */
class TestProcessor : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "test"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
} // namespace qs::test
