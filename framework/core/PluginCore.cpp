#include "framework/core/PluginCore.h"

#include "framework/core/FailedAudioProcessor.h"
#include "framework/core/PluginAutomation.h"
#include "framework/core/PluginFactories.h"
#include "framework/params/Parameter.h"
#include "framework/presets/PresetManager.h"
#include "framework/resources/PluginResources.h"
#include "framework/resources/PreferencesSet.h"
#include "framework/util/RealtimeSafeNotifier.h"
#include "framework/util/SafeXml.h"

#include <cstring>

namespace zt
{
namespace
{
/** The live cores decide the life of the resources: the first creates them, the last deletes them. */
struct LiveCoreRegistry
{
    juce::CriticalSection lock;
    std::set<PluginCore*> cores;
    std::unique_ptr<PluginResources> resources;
};

LiveCoreRegistry& getRegistry()
{
    static LiveCoreRegistry registry;
    return registry;
}

std::atomic<PluginCore::EditorShellFactory> editorShellFactory { nullptr };

/** Stands in for the editor shell where the editor framework is not linked:
    hosts the core's content at the content's size. */
class PlaceholderEditor : public juce::AudioProcessorEditor
{
public:
    PlaceholderEditor (juce::AudioProcessor& editedProcessor, std::unique_ptr<juce::Component> editorContent)
        : juce::AudioProcessorEditor (editedProcessor), content (std::move (editorContent))
    {
        if (content != nullptr)
        {
            addAndMakeVisible (*content);
            setSize (juce::jmax (1, content->getRight()), juce::jmax (1, content->getBottom()));
        }
        else
        {
            setSize (300, 150);
        }
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::black);
    }

private:
    std::unique_ptr<juce::Component> content;
};

juce::String quoted (const juce::File& file)
{
    return "\"" + file.getFullPathName() + "\"";
}
} // namespace

const char* const PluginCore::noDataMarker = "ZT_NODATA";

//==============================================================================
class PluginCore::BpmNotifierToPluginCoreListeners : public RealtimeSafeNotifier
{
public:
    explicit BpmNotifierToPluginCoreListeners (PluginCore& c) : core (c) {}

    void handleNotification() override
    {
        core.callListeners ([this] (Listener& l) { l.bpmChanged (&core); });
    }

private:
    PluginCore& core;
};

class PluginCore::BusesLayoutChangeNotifier : public AsapUpdater
{
public:
    explicit BusesLayoutChangeNotifier (PluginCore& c) : core (c) {}

    void handleAsapUpdate() override
    {
        core.callListeners ([this] (Listener& l) { l.busesLayoutChanged (&core); });
    }

private:
    PluginCore& core;
};

class PluginCore::SampleRateChangeNotifier : public AsapUpdater
{
public:
    explicit SampleRateChangeNotifier (PluginCore& c) : core (c) {}

    void handleAsapUpdate() override
    {
        core.callListeners ([this] (Listener& l) { l.sampleRateChanged (&core); });
    }

private:
    PluginCore& core;
};

//==============================================================================
PluginCore::Settings::Settings()
    : buses (BusesProperties()
                 .withInput ("Input", juce::AudioChannelSet::stereo(), false)
                 .withOutput ("Output", juce::AudioChannelSet::stereo(), false))
{
}

PluginCore::Settings PluginCore::Settings::withFollowHostPosition (bool shouldFollow) const
{
    auto copy = *this;
    copy.followHostPosition = shouldFollow;
    return copy;
}

PluginCore::Settings PluginCore::Settings::withUndoAtGestureEnd (bool shouldRecord) const
{
    auto copy = *this;
    copy.undoAtGestureEnd = shouldRecord;
    return copy;
}

PluginCore::Settings PluginCore::Settings::withEngineLatencyReporting (bool shouldReport) const
{
    auto copy = *this;
    copy.reportEngineLatency = shouldReport;
    return copy;
}

//==============================================================================
PluginCore::PluginCore (const Settings& settings)
    : juce::AudioProcessor (settings.buses),
      reportEngineLatency (settings.reportEngineLatency),
      followHostPosition (settings.followHostPosition),
      undoAtGestureEnd (settings.undoAtGestureEnd)
{
    auto& registry = getRegistry();
    bool noCoreAlive = false;

    {
        const juce::ScopedLock sl (registry.lock);
        noCoreAlive = registry.cores.empty();
    }

    // Resources someone else made and initialised are used as they are; a
    // failed set left by an earlier core goes before a new attempt, so that
    // the new one can become the instance.
    if (noCoreAlive && ! areResourcesInitialised())
    {
        std::unique_ptr<PluginResources> stale;

        {
            const juce::ScopedLock sl (registry.lock);
            stale = std::move (registry.resources);
        }

        stale.reset();
        auto fresh = createPluginResources();

        const juce::ScopedLock sl (registry.lock);
        registry.resources = std::move (fresh);
    }

    if (! areResourcesInitialised())
        return;

    {
        const juce::ScopedLock sl (registry.lock);
        registry.cores.insert (this);
    }

    registered = true;
    setupSlots = std::make_unique<PluginSetupSlots> (static_cast<PluginSetupSlots::Owner*> (this), settings.spilloverSlotCount);
    setupSlots->setPendingSetup (createPluginSetup());
    setupSlots->installPendingSetup (nullptr);
    setupSlots->getHandOff().setFunction ([this] { setupSlots->installPendingSetup (this); });
    resetHistory ("Default state");
    hostEvents.setProcessor (this);
    hostEvents.setDelegate (this);
    bpmNotifier = std::make_unique<BpmNotifierToPluginCoreListeners> (*this);
    busesLayoutChangeNotifier = std::make_unique<BusesLayoutChangeNotifier> (*this);
    sampleRateChangeNotifier = std::make_unique<SampleRateChangeNotifier> (*this);
}

PluginCore::~PluginCore()
{
    // A failed-load processor that still holds this core must not delete it again.
    if (auto* host = processorForHost.load(); host != nullptr && host != this)
        if (auto* failed = dynamic_cast<FailedAudioProcessor*> (host))
            failed->forgetWrappedProcessor (this);

    if (registered)
    {
        // Setups may use the resources while they are deleted.
        setupSlots.reset();

        auto& registry = getRegistry();
        std::unique_ptr<PluginResources> lastResources;

        {
            const juce::ScopedLock sl (registry.lock);
            registry.cores.erase (this);

            if (registry.cores.empty())
                lastResources = std::move (registry.resources);
        }

        lastResources.reset();
    }

    hostEvents.setDelegate (nullptr);
    sampleRateChangeNotifier.reset();
    busesLayoutChangeNotifier.reset();
    bpmNotifier.reset();
}

//==============================================================================
juce::pointer_sized_int PluginCore::handleVstManufacturerSpecific (juce::int32, juce::pointer_sized_int, void*, float)
{
    return 0;
}

std::unique_ptr<juce::Component> PluginCore::createEditorContent()
{
    auto label = std::make_unique<juce::Label> ("editorContent", "Editor Content");
    label->setColour (juce::Label::outlineColourId, juce::Colour (0xffff0000));
    label->setColour (juce::Label::textColourId, juce::Colour (0xffff0000));
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0xff8b0000));
    label->setJustificationType (juce::Justification::centred);
    label->setSize (300, 150);
    return label;
}

bool PluginCore::shouldConfirmLosingChanges()
{
    auto* resources = PluginResources::getInstance();
    auto* preferences = resources != nullptr ? resources->getPreferences() : nullptr;

    if (preferences == nullptr)
        return true;

    const auto& value = preferences->get (confirmLosingChangesPreferenceId);
    return value.isVoid() || (bool) value;
}

bool PluginCore::ignoresExcludedParameterChanges()
{
    return true;
}

bool PluginCore::excludedParameterChangesMarkDirty()
{
    return ! ignoresExcludedParameterChanges();
}

bool PluginCore::acceptsMidi() const
{
    return true;
}

bool PluginCore::producesMidi() const
{
    return false;
}

bool PluginCore::handleMidiMessage (const juce::MidiMessage&)
{
    return false;
}

void PluginCore::stateLoaded (int)
{
}

void PluginCore::setupAboutToChange (int, PluginSetup*)
{
}

void PluginCore::setupChanged (int, PluginSetup*)
{
}

const juce::String PluginCore::getName() const
{
    return "Qor Sorvalen";
}

void PluginCore::releaseResources()
{
}

int PluginCore::getNumPrograms()
{
    return 1;
}

void PluginCore::setCurrentProgram (int)
{
}

int PluginCore::getCurrentProgram()
{
    return 0;
}

void PluginCore::changeProgramName (int, const juce::String&)
{
}

const juce::String PluginCore::getProgramName (int)
{
    return {};
}

void PluginCore::setEditorShellFactory (EditorShellFactory factory) noexcept
{
    editorShellFactory.store (factory);
}

juce::AudioProcessorEditor* PluginCore::createEditor()
{
    if (auto* factory = editorShellFactory.load())
        return factory (*this);

    return new PlaceholderEditor (*this, createEditorContent());
}

bool PluginCore::hasEditor() const
{
    return true;
}

double PluginCore::getTailLengthSeconds() const
{
    return 0.0;
}

bool PluginCore::isBusesLayoutSupported (const BusesLayout&) const
{
    return true;
}

//==============================================================================
juce::AudioProcessor* PluginCore::getProcessorForHost()
{
    if (auto* made = processorForHost.load())
        return made;

    juce::AudioProcessor* made = nullptr;

    if (initialised && areResourcesInitialised())
        made = this;
    else
        made = new FailedAudioProcessor (std::unique_ptr<juce::AudioProcessor> (this));

    processorForHost.store (made);
    return made;
}

juce::AudioProcessor* PluginCore::getProcessorForHostIfMade() const noexcept
{
    if (auto* made = processorForHost.load())
        return made;

    return const_cast<PluginCore*> (this);
}

bool PluginCore::areResourcesInitialised()
{
    auto* resources = PluginResources::getInstance();
    return resources != nullptr && resources->isInitialised();
}

PluginSetup* PluginCore::getCurrentSetup() noexcept
{
    return setupSlots != nullptr ? setupSlots->getCurrentSetup() : nullptr;
}

const PluginSetup* PluginCore::getCurrentSetup() const noexcept
{
    return setupSlots != nullptr ? setupSlots->getCurrentSetup() : nullptr;
}

void PluginCore::registerAutomation (std::unique_ptr<PluginAutomation> automation)
{
    if (automation == nullptr)
        return;

    auto* added = automation.get();
    addParameter (automation.release());
    automations.push_back (added);
    added->attached();
}

void PluginCore::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void PluginCore::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

//==============================================================================
// Audio

void PluginCore::prepareToPlay (double, int samplesPerBlock)
{
    synchroniseBusesLayout();
    synchroniseSampleRate();

    if (setupSlots != nullptr)
        setupSlots->reserve (juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels()), samplesPerBlock);

    if (reportEngineLatency)
        reportLatencyFor (samplesPerBlock);
}

void PluginCore::processorLayoutsChanged()
{
    synchroniseBusesLayout();
}

void PluginCore::synchroniseBusesLayout()
{
    const auto layout = getBusesLayout();

    if (layout.inputBuses == inputLayouts && layout.outputBuses == outputLayouts)
        return;

    inputLayouts = layout.inputBuses;
    outputLayouts = layout.outputBuses;

    if (auto* setup = getCurrentSetup())
        setup->setBusesLayout (layout);

    if (busesLayoutChangeNotifier != nullptr)
        busesLayoutChangeNotifier->triggerAsapUpdate();
}

void PluginCore::synchroniseSampleRate()
{
    const auto rate = (float) getSampleRate();

    if (rate == sampleRate)
        return;

    sampleRate = rate;

    if (auto* setup = getCurrentSetup(); setup != nullptr && setup->getSampleRate() != rate)
    {
        setup->setSampleRate (rate);
        setup->prepareEngine();
    }

    if (sampleRateChangeNotifier != nullptr)
        sampleRateChangeNotifier->triggerAsapUpdate();
}

void PluginCore::reportLatencyFor (int numSamples)
{
    auto* setup = getCurrentSetup();
    auto* engine = setup != nullptr ? setup->getEngine() : nullptr;

    if (engine == nullptr)
        return;

    const int latency = engine->getLatency (numSamples);

    if (latency != reportedLatency)
    {
        reportedLatency = latency;
        setLatencySamples (latency);
    }
}

void PluginCore::readHostTempoAndPosition()
{
    auto* hostPlayHead = getPlayHead();

    if (hostPlayHead == nullptr)
        return;

    const auto position = hostPlayHead->getPosition();

    if (! position.hasValue())
        return;

    auto* setup = getCurrentSetup();
    auto* engine = setup != nullptr ? setup->getEngine() : nullptr;

    const auto bpm = position->getBpm();
    const float tempo = bpm.hasValue() ? (float) *bpm : defaultBpm;
    // A state load on the message thread may change the source meanwhile: one reading serves the block.
    const bool followsHost = bpmSource.load (std::memory_order_relaxed) == hostBpmSource;

    if (tempo != hostBpm.load (std::memory_order_relaxed))
    {
        hostBpm.store (tempo, std::memory_order_relaxed);

        if (followsHost && engine != nullptr)
            engine->setBpm (tempo);

        if (bpmNotifier != nullptr)
            bpmNotifier->notify();
    }

    if (followHostPosition && (position->getIsPlaying() || position->getIsRecording()))
    {
        const auto quarterNotes = position->getPpqPosition();
        const double wholeNotes = quarterNotes.hasValue() ? *quarterNotes * 0.25 : 0.0;

        if (wholeNotes != hostPosition.load (std::memory_order_relaxed))
        {
            hostPosition.store (wholeNotes, std::memory_order_relaxed);

            if (followsHost && engine != nullptr)
                engine->setPosition (wholeNotes);
        }
    }
}

void PluginCore::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // A core without setups never reaches the host; should it run anyway, it is silent.
    if (setupSlots == nullptr)
    {
        buffer.clear();
        return;
    }

    // The host's processor is made on the message thread; here it is only read.
    setupSlots->getHandOff().serve (getProcessorForHostIfMade(), true);

    const int numSamples = buffer.getNumSamples();

    if (reportEngineLatency)
        reportLatencyFor (numSamples);

    readHostTempoAndPosition();

    auto* const* channels = buffer.getArrayOfWritePointers();

    if (numSamples > 0)
    {
        int numIns = 0, numOuts = 0;

        for (const auto& set : inputLayouts)
            numIns += set.size();

        for (const auto& set : outputLayouts)
            numOuts += set.size();

        // The slots index the host's channels by the cached layouts: never past the buffer.
        if (juce::jmax (numIns, numOuts) <= buffer.getNumChannels())
            setupSlots->process (channels, channels, numSamples, inputLayouts, outputLayouts, sampleRate);
        else
            buffer.clear();
    }

    if (acceptsMidi() && ! midi.isEmpty())
        hostEvents.postMidi (midi);
}

void PluginCore::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int numSamples = buffer.getNumSamples();

    if (buffer.hasBeenCleared() || numSamples == 0 || buffer.getNumChannels() == 0)
        return;

    const int numOutputs = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());

    for (int channel = juce::jmax (1, getTotalNumInputChannels()); channel < numOutputs; ++channel)
        buffer.copyFrom (channel, 0, buffer, 0, 0, numSamples);
}

//==============================================================================
// Host events

void PluginCore::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 1)
        return;

    hostEvents.postStateInformation (data, sizeInBytes);
}

void PluginCore::getStateInformation (juce::MemoryBlock& destData)
{
    saveStateToBinary (hostStateMode, destData);
}

void PluginCore::handleHostMidiMessage (const juce::MidiMessage& message)
{
    handleMidiMessage (message);
}

void PluginCore::handleHostSetStateInformation (const juce::MemoryBlock& state)
{
    // The host has no channel for an error.
    loadStateFromBinary (state.getData(), state.getSize(), hostStateMode);
}

//==============================================================================
// Parameters

template <typename Setter>
void PluginCore::setParameter (const ParameterAddress& address, bool notify, const void* sender, Setter&& setter)
{
    auto* setup = getCurrentSetup();
    auto* parameter = setup != nullptr ? setup->getParameter (address) : nullptr;

    if (parameter == nullptr)
        return;

    const bool changed = setter (*parameter);
    int flags = changed ? 1 : 0;

    if (changed && parameter->isSavedInState())
        flags |= PluginSetup::countsForDirtyFlag;

    flags = setup->parameterChanged (address, flags);
    updateGestureAutomations (address, flags);

    if ((flags & PluginSetup::valueChangedMask) == 0)
        return;

    if ((flags & PluginSetup::countsForDirtyFlag) != 0
        && (! parameter->isExcludedFromPresets() || excludedParameterChangesMarkDirty()))
        setDirty (true, notify);

    if (notify)
        callListeners ([this, &address, sender] (Listener& l) { l.parameterChanged (this, address, sender); });
}

void PluginCore::setParameterNormalised (const ParameterAddress& address, float normalised, bool notify, const void* sender)
{
    setParameter (address, notify, sender, [normalised] (Parameter& p) { return p.setNormalised (normalised); });
}

void PluginCore::setParameterBool (const ParameterAddress& address, bool value, bool notify, const void* sender)
{
    setParameter (address, notify, sender, [value] (Parameter& p) { return p.setBool (value); });
}

void PluginCore::setParameterInt (const ParameterAddress& address, int value, bool notify, const void* sender)
{
    setParameter (address, notify, sender, [value] (Parameter& p) { return p.setInt (value); });
}

void PluginCore::updateGestureAutomations (const ParameterAddress& address, int flags)
{
    const auto found = gestures.sets.find (address);

    if (found == gestures.sets.end() || found->second.empty())
        return;

    const bool changed = (flags & PluginSetup::valueChangedMask) != 0;

    for (auto* automation : *found->second.back())
        if (changed || ! automation->ignoresUnchangedUpdates())
            automation->parameterChanged (address, changed);
}

void PluginCore::beginParameterGesture (const ParameterAddress& address, bool notify)
{
    auto set = std::make_unique<GestureMap::AutomationSet>();

    for (auto* automation : automations)
        if (automation->refersTo (address))
            set->insert (automation);

    if (! set->empty())
    {
        for (auto* automation : *set)
            automation->holdForGesture();

        gestures.sets[address].push_back (std::move (set));
        gestures.openGestures.add (address);
    }

    if (notify)
        callListeners ([this, &address] (Listener& l) { l.gestureBegan (this, address); });
}

void PluginCore::endParameterGesture (const ParameterAddress& address, bool notify)
{
    const auto found = gestures.sets.find (address);

    if (found != gestures.sets.end())
    {
        auto set = std::move (found->second.back());
        found->second.pop_back();

        if (found->second.empty())
            gestures.sets.erase (found);

        gestures.openGestures.removeFirstMatchingValue (address);

        for (auto* automation : *set)
            automation->releaseFromGesture();
    }

    if (undoAtGestureEnd)
        if (auto* setup = getCurrentSetup())
            pushHistory (setup->getParameterName (address));

    if (notify)
        callListeners ([this, &address] (Listener& l) { l.gestureEnded (this, address); });
}

bool PluginCore::isGestureOpen (const ParameterAddress& address) const
{
    return gestures.openGestures.contains (address);
}

void PluginCore::setDirty (bool shouldBeDirty, bool notify)
{
    if (dirty == shouldBeDirty)
        return;

    dirty = shouldBeDirty;

    if (notify)
        callListeners ([this] (Listener& l) { l.dirtyChanged (this); });
}

//==============================================================================
// State documents

std::unique_ptr<juce::XmlElement> PluginCore::createStateXml (int stateMode)
{
    auto* setup = getCurrentSetup();

    if (setup == nullptr)
        return {};

    auto xml = setup->createXml();

    if (xml == nullptr)
        return {};

    if (stateMode == hostStateMode)
    {
        xml->setAttribute ("setup_dirty", dirty ? 1 : 0);
        xml->setAttribute ("source_bank_name", setup->getSourceBankName());
        xml->setAttribute ("source_preset_name", setup->getSourcePresetName());
        xml->setAttribute ("source_preset_id", setup->getSourcePresetId());
    }

    if (stateMode == hostStateMode || stateMode == undoStateMode)
    {
        xml->setAttribute ("core_bpm", (double) getCoreBpm());
        xml->setAttribute ("bpm_source", getBpmSource());
    }

    return xml;
}

void PluginCore::writeStateToBinary (int stateMode, juce::MemoryBlock& destData)
{
    if (auto xml = createStateXml (stateMode))
        copyXmlToBinary (*xml, destData);
    else
        destData.reset();
}

void PluginCore::saveStateToBinary (int stateMode, juce::MemoryBlock& destData)
{
    writeStateToBinary (stateMode, destData);
}

juce::String PluginCore::loadStateFromBinary (const void* data, size_t sizeInBytes, int stateMode)
{
    if (data == nullptr || sizeInBytes == 0)
        return {};

    const auto markerLength = std::strlen (noDataMarker);

    if (sizeInBytes >= markerLength && std::memcmp (data, noDataMarker, markerLength) == 0)
        return {};

    std::unique_ptr<juce::XmlElement> document;

    if (sizeInBytes <= (size_t) std::numeric_limits<int>::max())
        document = getXmlFromBinarySafely (data, (int) sizeInBytes);

    if (document == nullptr)
        return "The state data is damaged or not a state of this product";

    return loadStateXml (*document, stateMode);
}

float PluginCore::getBpmForSource (const PluginSetup* setup) const
{
    switch (getBpmSource())
    {
        case setupBpmSource: return setup != nullptr ? setup->getBpm() : defaultBpm;
        case coreBpmSource:  return getCoreBpm();
        case hostBpmSource:  return getHostBpm();
        default:             return defaultBpm;
    }
}

juce::String PluginCore::loadIntoNewSetup (const juce::XmlElement& document, int stateMode)
{
    auto fresh = createPluginSetup();

    if (fresh == nullptr)
        return "Unable to create a new setup";

    BusesLayout layout;
    layout.inputBuses = inputLayouts;
    layout.outputBuses = outputLayouts;
    fresh->setBusesLayout (layout);

    if (fresh->getSampleRate() != sampleRate)
    {
        fresh->setSampleRate (sampleRate);
        fresh->prepareEngine();
    }

    auto* engine = fresh->getEngine();
    auto* current = getCurrentSetup();

    if (engine != nullptr)
    {
        engine->setBpm (getBpmForSource (current));

        if (followHostPosition && getBpmSource() == hostBpmSource)
            engine->setPosition (getHostPosition());
    }

    if (current != nullptr)
        if (auto own = current->createXml())
            fresh->loadFromXml (*own, hostStateMode);

    const auto error = fresh->loadFromXml (document, stateMode);

    if (engine != nullptr)
        engine->setBpm (getBpmForSource (fresh.get()));

    // A rejected document does not replace the running setup.
    if (error.isNotEmpty())
        return error;

    setupSlots->setChangeReason (stateMode);
    setupSlots->setPendingSetup (std::move (fresh));
    setupSlots->getHandOff().request (getProcessorForHostIfMade());
    return {};
}

void PluginCore::readHostAttributes (const juce::XmlElement& document)
{
    const bool wasDirty = document.hasAttribute ("setup_dirty") ? document.getBoolAttribute ("setup_dirty")
                                                                : document.getBoolAttribute ("_statedirty", false);
    setDirty (wasDirty, true);

    if (auto* setup = getCurrentSetup())
    {
        setup->setSourceBankName (document.getStringAttribute ("source_bank_name"));
        setup->setSourcePresetName (document.hasAttribute ("source_preset_name") ? document.getStringAttribute ("source_preset_name")
                                                                                 : document.getStringAttribute ("_statename"));
        setup->setSourcePresetId (document.hasAttribute ("source_preset_id") ? document.getStringAttribute ("source_preset_id")
                                                                             : document.getStringAttribute ("_stateId"));
    }
}

void PluginCore::readTempoAttributes (const juce::XmlElement& document)
{
    coreBpm.store (document.hasAttribute ("core_bpm") ? (float) document.getDoubleAttribute ("core_bpm") : defaultBpm,
                   std::memory_order_relaxed);

    const int source = document.getIntAttribute ("bpm_source", hostBpmSource);
    bpmSource.store ((source == coreBpmSource || source == setupBpmSource) ? source : hostBpmSource,
                     std::memory_order_relaxed);
}

void PluginCore::reannounceAutomations()
{
    for (auto* automation : automations)
    {
        automation->beginChangeGesture();
        automation->updateFromEngine ({}, true);
        automation->endChangeGesture();
    }
}

juce::String PluginCore::loadStateXml (const juce::XmlElement& document, int stateMode)
{
    auto* setup = getCurrentSetup();

    if (setup == nullptr)
        return "There is no setup to load the state into";

    // The core's own tempo comes from outside documents too: a bad one refuses the whole load.
    if (stateMode == hostStateMode || stateMode == undoStateMode)
        if (const auto error = checkNumberAttribute (document, "core_bpm", PluginSetup::minimumBpm, PluginSetup::maximumBpm);
            error.isNotEmpty())
            return error;

    if (stateLoadingDepth++ == 0)
        callListeners ([this] (Listener& l) { l.stateLoadingChanged (this, false); });

    juce::String error;

    if (loadStateIntoCurrentSetup || stateMode == undoStateMode)
    {
        if (lockCallbackWhileLoading)
        {
            const juce::ScopedLock sl (getCallbackLock());
            error = setup->loadFromXml (document, stateMode);
        }
        else
        {
            error = setup->loadFromXml (document, stateMode);
        }
    }
    else
    {
        error = loadIntoNewSetup (document, stateMode);
    }

    // A rejected document leaves the dirty flag, the names, the tempo settings and the history alone.
    if (error.isEmpty())
    {
        if (stateMode == undoStateMode)
        {
            setDirty (true, true);
            readTempoAttributes (document);
        }
        else if (stateMode == hostStateMode)
        {
            readHostAttributes (document);
            // Read before the history is reset, so that its entry carries the loaded tempo settings.
            readTempoAttributes (document);
            resetHistory ("State loaded from host");
        }
    }

    stateLoaded (stateMode);
    callListeners ([this, stateMode] (Listener& l) { l.stateLoaded (this, stateMode); });

    reannounceAutomations();

    if (--stateLoadingDepth == 0)
        callListeners ([this] (Listener& l) { l.stateLoadingChanged (this, true); });

    return error;
}

//==============================================================================
// History and source names

void PluginCore::resetHistory (const juce::String& entryName)
{
    history.clear();
    history.push (createStateXml (undoStateMode), entryName);
    notifyHistoryChanged();
}

void PluginCore::pushHistory (const juce::String& entryName)
{
    history.push (createStateXml (undoStateMode), entryName);
    notifyHistoryChanged();
}

void PluginCore::notifyHistoryChanged()
{
    callListeners ([this] (Listener& l) { l.historyChanged (this); });
}

void PluginCore::setSourceNames (const juce::String& bankName, const juce::String& presetName,
                                 const juce::String& presetId, bool notify)
{
    auto* setup = getCurrentSetup();

    if (setup == nullptr)
        return;

    bool changed = setup->setSourceBankName (bankName);
    changed = setup->setSourcePresetName (presetName) || changed;
    changed = setup->setSourcePresetId (presetId) || changed;

    if (changed && notify)
        callListeners ([this] (Listener& l) { l.sourceNamesChanged (this); });
}

//==============================================================================
// Presets and files

juce::String PluginCore::loadPreset (PresetManager& manager, int bank, int slot)
{
    // A closed database answers every slot as empty; that must not load the default state.
    if (! manager.isOpen())
        return "The preset database is not open";

    juce::MemoryBlock content;

    if (manager.isPresetEmpty (bank, slot))
    {
        auto fresh = createPluginSetup();
        auto document = fresh != nullptr ? fresh->createXml() : nullptr;

        if (document == nullptr)
            return "Unable to create the default state";

        copyXmlToBinary (*document, content);
    }
    else if (! manager.getPresetContent (bank, slot, content))
    {
        return "Unable to read the preset from the database";
    }

    const auto bankName = manager.getBankName (bank);
    const auto presetName = manager.getPresetName (bank, slot);
    const auto presetId = juce::String (manager.getPresetId (bank, slot));

    const auto error = loadStateFromBinary (content.getData(), content.getSize(), presetStateMode);

    if (error.isNotEmpty())
        return error;

    setSourceNames (bankName, presetName, presetId, true);
    setDirty (false, true);
    resetHistory (presetName);
    return {};
}

juce::String PluginCore::storePreset (PresetManager& manager, int bank, int slot, const juce::String& name)
{
    juce::MemoryBlock content;
    saveStateToBinary (presetStateMode, content);

    if (content.isEmpty())
        return "There is no state to store";

    // The dirty flag and the names stay as they are unless both writes succeeded.
    if (! manager.setPresetContent (bank, slot, content, true))
        return "Unable to store the preset in the database";

    if (! manager.renamePreset (bank, slot, name, true))
        return "The preset was stored but could not be renamed";

    const auto presetId = juce::String (manager.getPresetId (bank, slot));
    const auto bankName = manager.getBankName (bank);

    setDirty (false, true);
    setSourceNames (bankName, name, presetId, true);
    resetHistory (name);
    return {};
}

juce::String PluginCore::loadStateFromFile (const juce::File& file, const juce::String& presetName, const juce::String& presetId)
{
    if (file.isDirectory())
        return "Cannot load from " + quoted (file) + " because it is a directory";

    if (! file.existsAsFile())
        return "Cannot load from " + quoted (file) + " because it does not exist";

    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return "Unable to read from " + quoted (file);

    juce::MemoryBlock content;
    stream.readIntoMemoryBlock (content);

    if (content.isEmpty())
        return "Cannot load from " + quoted (file) + " because it is empty";

    const auto error = loadStateFromBinary (content.getData(), content.getSize(), presetStateMode);

    if (error.isNotEmpty())
        return error;

    setSourceNames ({}, presetName, presetId, true);
    setDirty (false, true);
    resetHistory (presetName);
    return {};
}
} // namespace zt
