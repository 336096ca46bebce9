// The core's life: the registry of live cores that owns the resources, making
// and deleting a core, the host's processor, and the listeners.

#include "framework/core/PluginCore.h"

#include "framework/core/FailedAudioProcessor.h"
#include "framework/core/PluginAutomation.h"
#include "framework/core/PluginCoreNotifiers.h"
#include "framework/core/PluginFactories.h"
#include "framework/resources/PluginResources.h"

namespace zt
{
namespace
{
/** The live cores decide the life of the resources: the first creates them, the last deletes them. */
struct LiveCoreRegistry
{
    // Guards the two members below. The constructor and destructor move resources out or in under
    // it, but create and delete them with the lock released, so the resources' own code never runs
    // inside it.
    juce::CriticalSection lock;
    std::set<PluginCore*> cores;
    std::unique_ptr<PluginResources> resources;
};

LiveCoreRegistry& getRegistry()
{
    static LiveCoreRegistry registry;
    return registry;
}
} // namespace

//==============================================================================
PluginCore::Settings::Settings()
    : buses (BusesProperties()
                 .withInput ("Input", juce::AudioChannelSet::stereo(), false)
                 .withOutput ("Output", juce::AudioChannelSet::stereo(), false))
{
}

// Returns a changed copy and leaves this object as it was, so calls can be chained on a temporary,
// and a result that is not used has no effect.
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
        // A core counts as alive from its insertion further down until its destructor erases it.
        // One that returned early for lack of resources was never inserted and does not count.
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
            // Only the pointer is moved under the lock; the old resources are deleted after it is
            // released.
            stale = std::move (registry.resources);
        }

        stale.reset();
        auto fresh = createPluginResources();

        const juce::ScopedLock sl (registry.lock);
        registry.resources = std::move (fresh);
    }

    // Returning here leaves registered false and setupSlots null. The other methods test for that:
    // getCurrentSetup answers null, processBlock is silent, and getProcessorForHost wraps the core
    // in a FailedAudioProcessor.
    if (! areResourcesInitialised())
        return;

    {
        const juce::ScopedLock sl (registry.lock);
        registry.cores.insert (this);
    }

    // Tells the destructor that this core is in the registry and must be taken out again.
    registered = true;
    setupSlots = std::make_unique<PluginSetupSlots> (static_cast<PluginSetupSlots::Owner*> (this), settings.spilloverSlotCount);
    setupSlots->setPendingSetup (createPluginSetup());
    // The first setup is installed directly, with no processor passed, before the hand-off
    // function is set. Later setups go through the hand-off instead. The history entry below needs
    // a current setup, so it has to come after this line.
    setupSlots->installPendingSetup (nullptr);
    setupSlots->getHandOff().setFunction ([this] { setupSlots->installPendingSetup (this); });
    resetHistory ("Default state");
    hostEvents.setProcessor (this);
    hostEvents.setDelegate (this);
    // The notifiers are made last; the code that triggers them checks for null, so an earlier
    // layout, rate or tempo change is stored without a notification.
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

    // A core that never registered has no slots to delete and must not touch the resources, which
    // other cores may be using.
    if (registered)
    {
        // Setups may use the resources while they are deleted.
        setupSlots.reset();

        auto& registry = getRegistry();
        std::unique_ptr<PluginResources> lastResources;

        {
            const juce::ScopedLock sl (registry.lock);
            registry.cores.erase (this);

            // Only the last core takes the resources out. With two cores alive, deleting one
            // leaves them in place for the other.
            if (registry.cores.empty())
                lastResources = std::move (registry.resources);
        }

        lastResources.reset();
    }

    // Detached while the core's members still exist, because this core is the delegate that
    // receives MIDI and state from hostEvents.
    hostEvents.setDelegate (nullptr);
    sampleRateChangeNotifier.reset();
    busesLayoutChangeNotifier.reset();
    bpmNotifier.reset();
}

//==============================================================================
void PluginCore::setupAboutToChange (int, PluginSetup*)
{
}

void PluginCore::setupChanged (int, PluginSetup*)
{
}

//==============================================================================
juce::AudioProcessor* PluginCore::getProcessorForHost()
{
    // The choice is made once. Later calls return the same pointer, even if the state of the
    // resources has changed since.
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

    // Falls back to the core itself without making or storing anything, so the audio callback can
    // call it with no risk of an allocation.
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
} // namespace zt
