#pragma once

#include "framework/core/HostEventsReceiver.h"
#include "framework/core/ParameterAddress.h"
#include "framework/core/PluginSetup.h"
#include "framework/core/PluginSetupSlots.h"
#include "framework/core/StateHistory.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace zt
{
class PluginAutomation;
class PresetManager;

/** The framework's audio processor: the object a host sees as the plug-in.

    The first live core creates the process-wide resources through the
    product's factory and the last one deletes them. A core whose resources
    failed has no setup slots; the host then only sees the failed-load
    processor that wraps it (getProcessorForHost).

    Everything but the audio callbacks, setStateInformation and the host's
    automation writes runs on the message thread.
*/
class PluginCore : public juce::VSTCallbackHandler,
                   public juce::AudioProcessor,
                   public HostEventsReceiver::Delegate,
                   private PluginSetupSlots::Owner
{
public:
    /** State modes: every creation and load of a state document takes one. */
    enum StateMode
    {
        hostStateMode = 0,
        presetStateMode = 1,
        undoStateMode = 2
    };

    /** Tempo sources: which tempo reaches the engine. */
    enum BpmSource
    {
        hostBpmSource = 0,
        coreBpmSource = 1,
        setupBpmSource = 2
    };

    static constexpr float defaultBpm = 120.0f;
    static constexpr int confirmLosingChangesPreferenceId = 0x1000001;

    /** The text that marks a host state blob without state. */
    static const char* const noDataMarker;

    /** Construction options; the product builds one. */
    struct Settings
    {
        Settings();

        Settings withFollowHostPosition (bool shouldFollow) const;
        Settings withUndoAtGestureEnd (bool shouldRecord) const;
        Settings withEngineLatencyReporting (bool shouldReport) const;

        BusesProperties buses;
        bool followHostPosition = true;
        bool undoAtGestureEnd = true;
        bool reportEngineLatency = false;
        int spilloverSlotCount = 4;
    };

    /** The core's change notifications, all on the message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        virtual void bpmChanged (PluginCore*) {}
        virtual void busesLayoutChanged (PluginCore*) {}
        virtual void sampleRateChanged (PluginCore*) {}
        virtual void historyChanged (PluginCore*) {}
        virtual void stateLoaded (PluginCore*, int /*stateMode*/) {}
        /** False when the outermost state load begins, true when it ends. */
        virtual void stateLoadingChanged (PluginCore*, bool /*idle*/) {}
        virtual void sourceNamesChanged (PluginCore*) {}
        virtual void dirtyChanged (PluginCore*) {}
        virtual void parameterChanged (PluginCore*, const ParameterAddress&) {}
        virtual void parameterChanged (PluginCore* core, const ParameterAddress& address, const void* /*sender*/) { parameterChanged (core, address); }
        virtual void parameterRangeChanged (PluginCore*, const ParameterAddress&) {}
        virtual void parameterRangeChanged (PluginCore* core, const ParameterAddress& address, const void* /*sender*/) { parameterRangeChanged (core, address); }
        virtual void gestureBegan (PluginCore*, const ParameterAddress&) {}
        virtual void gestureEnded (PluginCore*, const ParameterAddress&) {}
    };

    using StateHistory = zt::StateHistory;

    explicit PluginCore (const Settings& settings);
    ~PluginCore() override;

    //==============================================================================
    // VST callbacks
    juce::pointer_sized_int handleVstManufacturerSpecific (juce::int32 index, juce::pointer_sized_int value, void* ptr, float opt) override;

    //==============================================================================
    // Hooks for product cores
    /** The content the editor hosts; the caller owns it. */
    virtual std::unique_ptr<juce::Component> createEditorContent();
    virtual bool shouldConfirmLosingChanges();
    virtual bool ignoresExcludedParameterChanges();
    virtual bool excludedParameterChangesMarkDirty();
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    virtual bool handleMidiMessage (const juce::MidiMessage& message);
    virtual void stateLoaded (int stateMode);
    void setupAboutToChange (int reason, PluginSetup* newSetup) override;
    void setupChanged (int reason, PluginSetup* displacedSetup) override;

    //==============================================================================
    // Audio processor
    void processorLayoutsChanged() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void releaseResources() override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    int getNumPrograms() override;
    void setCurrentProgram (int index) override;
    int getCurrentProgram() override;
    void changeProgramName (int index, const juce::String& newName) override;
    const juce::String getProgramName (int index) override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    double getTailLengthSeconds() const override;

    //==============================================================================
    // Host events
    void handleHostMidiMessage (const juce::MidiMessage& message) override;
    void handleHostSetStateInformation (const juce::MemoryBlock& state) override;

    //==============================================================================
    // Construction and the host's processor

    /** The core itself when it is initialised and the resources are ready,
        else a failed-load processor that takes ownership of the core. Made
        once and cached; message thread. */
    juce::AudioProcessor* getProcessorForHost();

    /** What getProcessorForHost has made, or the core itself before that;
        never creates anything, so any thread may ask. */
    juce::AudioProcessor* getProcessorForHostIfMade() const noexcept;

    void setInitialised() noexcept { initialised = true; }
    bool isInitialised() const noexcept { return initialised; }
    static bool areResourcesInitialised();

    /** Null on a core whose resources failed. */
    PluginSetup* getCurrentSetup() noexcept;
    const PluginSetup* getCurrentSetup() const noexcept;
    PluginSetupSlots* getSetupSlots() noexcept { return setupSlots.get(); }

    void setLoadStateIntoCurrentSetup (bool shouldLoadIntoCurrent) noexcept { loadStateIntoCurrentSetup = shouldLoadIntoCurrent; }
    void setLockCallbackWhileLoading (bool shouldLock) noexcept { lockCallbackWhileLoading = shouldLock; }

    /** Makes the editor shell that hosts a core's content. A program
        installs the editor framework's shell at its top level; without it a
        core shows its content in a bare editor. */
    using EditorShellFactory = juce::AudioProcessorEditor* (*) (PluginCore& core);
    static void setEditorShellFactory (EditorShellFactory factory) noexcept;

    /** The processor takes ownership. */
    void registerAutomation (std::unique_ptr<PluginAutomation> automation);
    const std::vector<PluginAutomation*>& getAutomations() const noexcept { return automations; }

    /** A listener already on the list is not added again. Notifications run
        from the last listener added to the first; a listener may remove
        itself or others during a call. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);
    using juce::AudioProcessor::addListener;
    using juce::AudioProcessor::removeListener;

    //==============================================================================
    // Audio state
    // Tempo and position: loads write them on the message thread and the
    // audio thread reads and writes them in every block, so any thread may ask.
    float getHostBpm() const noexcept { return hostBpm.load (std::memory_order_relaxed); }
    float getCoreBpm() const noexcept { return coreBpm.load (std::memory_order_relaxed); }
    int getBpmSource() const noexcept { return bpmSource.load (std::memory_order_relaxed); }
    double getHostPosition() const noexcept { return hostPosition.load (std::memory_order_relaxed); }
    int getReportedLatency() const noexcept { return reportedLatency; }
    float getCachedSampleRate() const noexcept { return sampleRate; }

    //==============================================================================
    // Parameters, gestures and the dirty flag (message thread)
    void setParameterNormalised (const ParameterAddress& address, float normalised, bool notify, const void* sender);
    void setParameterBool (const ParameterAddress& address, bool value, bool notify, const void* sender);
    void setParameterInt (const ParameterAddress& address, int value, bool notify, const void* sender);

    void beginParameterGesture (const ParameterAddress& address, bool notify);
    void endParameterGesture (const ParameterAddress& address, bool notify);
    bool isGestureOpen (const ParameterAddress& address) const;

    void setDirty (bool shouldBeDirty, bool notify);
    bool isDirty() const noexcept { return dirty; }

    //==============================================================================
    // State documents, presets and undo (message thread; error texts are empty on success)
    std::unique_ptr<juce::XmlElement> createStateXml (int stateMode);
    void writeStateToBinary (int stateMode, juce::MemoryBlock& destData);
    void saveStateToBinary (int stateMode, juce::MemoryBlock& destData);
    juce::String loadStateFromBinary (const void* data, size_t sizeInBytes, int stateMode);
    juce::String loadStateXml (const juce::XmlElement& document, int stateMode);

    void resetHistory (const juce::String& entryName);
    /** Records the current state (undo mode) after the current entry and tells the listeners. */
    void pushHistory (const juce::String& entryName);
    /** For callers that change the history themselves. */
    void notifyHistoryChanged();
    /** True when every gesture end records an undo entry, so that widgets record none themselves. */
    bool isUndoAtGestureEnd() const noexcept { return undoAtGestureEnd; }
    StateHistory& getHistory() noexcept { return history; }
    const StateHistory& getHistory() const noexcept { return history; }
    bool isLoadingState() const noexcept { return stateLoadingDepth > 0; }

    void setSourceNames (const juce::String& bankName, const juce::String& presetName, const juce::String& presetId, bool notify);

    juce::String loadPreset (PresetManager& manager, int bank, int slot);
    juce::String storePreset (PresetManager& manager, int bank, int slot, const juce::String& name);
    juce::String loadStateFromFile (const juce::File& file, const juce::String& presetName, const juce::String& presetId);

    //==============================================================================
    /** Free named values that views keep with the core, such as a panel's
        selection; they live as long as the core and are never saved. */
    juce::NamedValueSet& getProperties() noexcept { return properties; }
    const juce::NamedValueSet& getProperties() const noexcept { return properties; }

protected:
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    /** Calls a listener operation on every listener, last added first. */
    template <typename Callback>
    void callListeners (Callback&& callback)
    {
        // A listener may remove itself or others: the walk goes on at the
        // lower of the next index and the new list size.
        for (int index = listeners.size(); index > 0;)
        {
            --index;

            if (index >= listeners.size())
                index = listeners.size() - 1;

            if (index < 0)
                break;

            callback (*listeners.getUnchecked (index));
        }
    }

private:
    class BpmNotifierToPluginCoreListeners;
    class BusesLayoutChangeNotifier;
    class SampleRateChangeNotifier;

    struct GestureMap
    {
        using AutomationSet = std::set<PluginAutomation*>;

        // Several begins on one address nest: each end releases the newest set.
        std::map<ParameterAddress, std::vector<std::unique_ptr<AutomationSet>>> sets;
        juce::Array<ParameterAddress> openGestures;
    };

    template <typename Setter>
    void setParameter (const ParameterAddress& address, bool notify, const void* sender, Setter&& setter);
    void updateGestureAutomations (const ParameterAddress& address, int flags);

    void synchroniseBusesLayout();
    void synchroniseSampleRate();
    void reportLatencyFor (int numSamples);
    void readHostTempoAndPosition();
    float getBpmForSource (const PluginSetup* setup) const;

    juce::String loadIntoNewSetup (const juce::XmlElement& document, int stateMode);
    void readHostAttributes (const juce::XmlElement& document);
    void readTempoAttributes (const juce::XmlElement& document);
    void reannounceAutomations();

    bool initialised = false;
    bool loadStateIntoCurrentSetup = true;
    bool lockCallbackWhileLoading = true;
    bool dirty = false;
    juce::Array<Listener*> listeners;
    bool reportEngineLatency;
    int reportedLatency = 0;
    juce::Array<juce::AudioChannelSet> inputLayouts, outputLayouts;
    std::unique_ptr<BusesLayoutChangeNotifier> busesLayoutChangeNotifier;
    float sampleRate = 0.0f;
    std::unique_ptr<SampleRateChangeNotifier> sampleRateChangeNotifier;
    // Each stands on its own (no reader needs two of them to agree), so
    // relaxed atomics hand them over between the threads without a lock.
    std::atomic<int> bpmSource { hostBpmSource };
    std::atomic<float> coreBpm { defaultBpm };
    std::atomic<float> hostBpm { defaultBpm };
    std::unique_ptr<BpmNotifierToPluginCoreListeners> bpmNotifier;
    bool followHostPosition;
    std::atomic<double> hostPosition { 0.0 };
    static_assert (std::atomic<float>::is_always_lock_free && std::atomic<double>::is_always_lock_free,
                   "the audio thread takes no lock");
    std::unique_ptr<PluginSetupSlots> setupSlots;
    HostEventsReceiver hostEvents;
    StateHistory history;
    bool undoAtGestureEnd;
    std::vector<PluginAutomation*> automations;
    GestureMap gestures;
    std::atomic<juce::AudioProcessor*> processorForHost { nullptr };
    int stateLoadingDepth = 0;
    bool registered = false;
    juce::NamedValueSet properties;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginCore)
};
} // namespace zt
