// Parameter changes from the core's views and the host: values, gestures and the
// automations they hold, and the dirty flag.

#include "framework/core/PluginCore.h"

#include "framework/core/PluginAutomation.h"
#include "framework/params/Parameter.h"

namespace zt
{
// Passes value changes through one template, setParameter, which applies the value, lets the setup
// adjust the flags, updates automations held by a gesture, and then handles the dirty flag and
// listeners. Gestures keep a stack of automation sets per address; beginParameterGesture pushes,
// endParameterGesture pops, and value changes reach the top set.
bool PluginCore::ignoresExcludedParameterChanges()
{
    return true;
}

bool PluginCore::excludedParameterChangesMarkDirty()
{
    return ! ignoresExcludedParameterChanges();
}

template <typename Setter>
void PluginCore::setParameter (const ParameterAddress& address, bool notify, const void* sender, Setter&& setter)
{
    auto* setup = getCurrentSetup();
    auto* parameter = setup != nullptr ? setup->getParameter (address) : nullptr;

    if (parameter == nullptr)
        return;

    const bool changed = setter (*parameter);
    // The low byte says the value changed, 0x100 that it counts for the dirty flag: a changed
    // parameter that is saved in the state gives 0x101, an unchanged one 0.
    int flags = changed ? 1 : 0;

    if (changed && parameter->isSavedInState())
        flags |= PluginSetup::countsForDirtyFlag;

    // The setup's answer replaces the flags, so it has the last word on both questions below.
    flags = setup->parameterChanged (address, flags);
    // Comes before the early return because some automations want updates that changed nothing.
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
    // The set is fixed here, so the end of the gesture releases exactly the automations that were
    // held.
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
        // Moved out first, so the set outlives the map entry until its automations are released.
        // Emptied entries are erased, which keeps back() valid for an entry that is found.
        auto set = std::move (found->second.back());
        found->second.pop_back();

        if (found->second.empty())
            gestures.sets.erase (found);

        gestures.openGestures.removeFirstMatchingValue (address);

        for (auto* automation : *set)
            automation->releaseFromGesture();
    }

    // One undo entry covers the whole gesture, however many values it passed through.
    if (undoAtGestureEnd)
        if (auto* setup = getCurrentSetup())
            pushHistory (setup->getParameterName (address));

    if (notify)
        callListeners ([this, &address] (Listener& l) { l.gestureEnded (this, address); });
}

bool PluginCore::isGestureOpen (const ParameterAddress& address) const
{
    // True only if the gesture found an automation for the address when it began, since other
    // gestures are not recorded.
    return gestures.openGestures.contains (address);
}

void PluginCore::setDirty (bool shouldBeDirty, bool notify)
{
    // Repeating the current value returns here, so listeners hear of real transitions only.
    if (dirty == shouldBeDirty)
        return;

    dirty = shouldBeDirty;

    if (notify)
        callListeners ([this] (Listener& l) { l.dirtyChanged (this); });
}
} // namespace zt
