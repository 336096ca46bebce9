#pragma once

// A small product for the core's tests: resources in temporary folders that
// can be told to fail, a setup that is its own recording engine, a core with
// hooks the tests can see, and automations bound by parameter id. The
// product factories the framework calls are defined in
// PluginCoreTestFactories.cpp.
#include "framework/core/PluginAutomation.h"
#include "framework/core/PluginCore.h"
#include "framework/params/Parameter.h"
#include "framework/resources/PluginResources.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TemporaryFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace qs::test
{
/** What the factories make and how they fail, shared by every test. */
struct CoreTestEnvironment
{
    static CoreTestEnvironment& get();

    /** A unique temporary root with "user" and "system" folders beneath. */
    juce::File getRoot();

    bool resourcesFail = false;
    juce::String failureMessage { "the test resources were told to fail" };

    std::atomic<int> resourcesCreated { 0 }, resourcesDeleted { 0 };
    std::atomic<int> setupsCreated { 0 }, setupsDeleted { 0 };
    std::atomic<int> coresDeleted { 0 };

private:
    std::unique_ptr<TemporaryFolder> root;
};

/** Sets the environment back to succeeding resources when a test ends. */
struct ScopedResourcesFailure
{
    ScopedResourcesFailure() { CoreTestEnvironment::get().resourcesFail = true; }
    ~ScopedResourcesFailure() { CoreTestEnvironment::get().resourcesFail = false; }
};

class TestResources : public zt::PluginResources
{
public:
    explicit TestResources (const Settings& resourcesSettings);
    ~TestResources() override;

protected:
    bool finalCheck() override;
};

/** A continuous parameter that keeps its normalised value itself. */
class TestParameter : public zt::Parameter
{
public:
    TestParameter (const juce::String& parameterId, const juce::String& displayName, float defaultValue);

    std::unique_ptr<zt::Parameter> clone() const override;
    int getKind() const override { return 3; }
    bool hasNormalisedValue() const override { return true; }

    bool setNormalised (float newValue) override;
    bool setBool (bool on) override { return setNormalised (on ? 1.0f : 0.0f); }
    bool setInt (int newValue) override { return setNormalised ((float) newValue); }
    float getNormalised() const override { return value; }
    float getDefaultNormalised() const override { return defaultValue; }
    bool getBool() const override { return value >= 0.5f; }
    int getInt() const override { return (int) value; }

private:
    float defaultValue, value;
};

/** A setup that is its own engine and records what reaches the engine.
    Parameters: "gain" (counts for the dirty flag), "unsaved" (not saved in
    the state), "excluded" (excluded from presets). */
class TestSetup : public zt::PluginSetup, public zt::PluginSetup::Engine
{
public:
    TestSetup();
    ~TestSetup() override;

    zt::Parameter* getParameter (const zt::ParameterAddress& address) override;
    int parameterChanged (const zt::ParameterAddress& address, int flags) override;
    std::unique_ptr<juce::XmlElement> createXml() override;
    juce::String loadFromXml (const juce::XmlElement& xml, int stateMode) override;
    zt::PluginSetup::Engine* getEngine() override { return this; }

    void process (float* const* outputs, float* const* inputs, int numSamples) override;
    void prepare (int numInputs, int numOutputs, float sampleRate) override;
    void setSideChainChannels (int) override {}
    void setBpm (float newBpm) override;
    void setPosition (double wholeNotes) override;
    /** 0 for multiples of 32 until a block that is not one has been seen, then 32 for good. */
    int getLatency (int blockSize) override;
    float setParameter (const zt::ParameterAddress&, int, float value) override { return value; }

    TestParameter gain { "gain", "Gain", 0.5f };
    TestParameter unsaved { "unsaved", "Unsaved", 0.0f };
    TestParameter excluded { "excluded", "Excluded", 0.0f };

    int engineBpmCalls = 0, positionCalls = 0, prepareCalls = 0, parameterPushes = 0;
    float engineBpm = 0.0f;
    double enginePosition = -1.0;
    int preparedInputs = 0, preparedOutputs = 0;
    float preparedRate = 0.0f;
    bool queued = false;
    std::atomic<int> processCalls { 0 };
    int lastLoadMode = -1;
};

/** A core that uses the framework's behaviour and counts what the tests ask about. */
class TestCore : public zt::PluginCore
{
public:
    explicit TestCore (const Settings& settings = Settings());
    ~TestCore() override;

    bool handleMidiMessage (const juce::MidiMessage& message) override;
    void stateLoaded (int stateMode) override;

    TestSetup* getTestSetup();

    juce::Array<juce::MidiMessage> midiReceived;
    juce::Array<int> loadedModes;
};

/** Bound to one parameter id of the current setup. */
class TestAutomation : public zt::PluginAutomation
{
public:
    TestAutomation (zt::PluginCore& core, const juce::String& hostId, const juce::String& parameterId);

    bool refersTo (const zt::ParameterAddress& address) const override;
    void updateFromEngine (const zt::ParameterAddress& address, bool changed) override;
    void sendToEngine (bool changed) override;

    const zt::ParameterAddress address;
    std::atomic<int> sendCalls { 0 }, updateCalls { 0 };
    std::atomic<bool> lastSendChanged { false };
};

/** Records every notification as a short text, in order. */
class RecordingListener : public zt::PluginCore::Listener
{
public:
    using zt::PluginCore::Listener::parameterChanged;

    void bpmChanged (zt::PluginCore*) override { events.add ("bpm"); }
    void busesLayoutChanged (zt::PluginCore*) override { events.add ("buses"); }
    void sampleRateChanged (zt::PluginCore*) override { events.add ("rate"); }
    void historyChanged (zt::PluginCore*) override { events.add ("history"); }
    void stateLoaded (zt::PluginCore*, int mode) override { events.add ("loaded " + juce::String (mode)); }
    void stateLoadingChanged (zt::PluginCore*, bool idle) override { events.add (idle ? "idle" : "loading"); }
    void sourceNamesChanged (zt::PluginCore*) override { events.add ("names"); }
    void dirtyChanged (zt::PluginCore*) override { events.add ("dirty"); }
    void parameterChanged (zt::PluginCore*, const zt::ParameterAddress& address) override { events.add ("parameter " + address.getParameterId()); }
    void gestureBegan (zt::PluginCore*, const zt::ParameterAddress& address) override { events.add ("began " + address.getParameterId()); }
    void gestureEnded (zt::PluginCore*, const zt::ParameterAddress& address) override { events.add ("ended " + address.getParameterId()); }

    int count (const juce::String& event) const
    {
        int n = 0;

        for (const auto& e : events)
            if (e == event)
                ++n;

        return n;
    }

    juce::StringArray events;
};

/** Counts what the processor tells its host. */
class HostListener : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor* processor, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
        {
            ++latencyReports;
            lastLatency = processor->getLatencySamples();
        }
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { gestureBegins.add (index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { gestureEnds.add (index); }

    int latencyReports = 0, lastLatency = -1;
    juce::Array<int> gestureBegins, gestureEnds;
};

/** A play head whose answer the test sets. */
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};

        return position;
    }

    bool hasPosition = true;
    PositionInfo position;
};

/** A core as the standalone window prepares it: stereo, 44100 Hz, 512 samples. */
std::unique_ptr<TestCore> makePreparedCore (const zt::PluginCore::Settings& settings = zt::PluginCore::Settings());
} // namespace qs::test
