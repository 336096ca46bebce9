#include "framework/core/PluginCore.h"

#include "framework/core/FailedAudioProcessor.h"
#include "framework/core/PluginAutomation.h"
#include "framework/core/PluginCoreNotifiers.h"
#include "framework/core/PluginFactories.h"
#include "framework/presets/PresetManager.h"
#include "framework/resources/PluginResources.h"
#include "framework/resources/PreferencesSet.h"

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

juce::String quoted (const juce::File& file)
{
    return "\"" + file.getFullPathName() + "\"";
}
} // namespace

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
bool PluginCore::shouldConfirmLosingChanges()
{
    auto* resources = PluginResources::getInstance();
    auto* preferences = resources != nullptr ? resources->getPreferences() : nullptr;

    if (preferences == nullptr)
        return true;

    const auto& value = preferences->get (confirmLosingChangesPreferenceId);
    return value.isVoid() || (bool) value;
}

void PluginCore::setupAboutToChange (int, PluginSetup*)
{
}

void PluginCore::setupChanged (int, PluginSetup*)
{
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

void PluginCore::registerAutomation (PluginAutomation* automation)
{
    if (automation == nullptr)
        return;

    addParameter (automation);
    automations.push_back (automation);
    automation->attached();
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
