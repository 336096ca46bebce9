// What every change shares: running its statements in one transaction,
// and queueing and delivering what it announces.

#include "framework/presets/PresetManager.h"

#include "framework/presets/PresetManagerScopes.h"
#include "framework/presets/DelimitedText.h"

namespace zt
{

// Runs a change from lookup to announcement. applyChange() opens a ChangeScope, lets the caller
// plan against the current caches, hands the planned statements to performChange() for one
// transaction and an optional reload, and queues the announcement only after success. The bank and
// preset variants first resolve a position to a record and id, and refuse if there is none.
// announce() fills pendingNotifications, and deliver() later sends one entry to the action
// listeners and the registered listeners.
bool PresetManager::performChange (const std::function<bool()>& statements, bool reloadAfter)
{
    {
        _ScopedTransaction transaction (db);

        if (! (transaction.isActive() && statements() && transaction.commit()))
            return false;
    }

    // The transaction's block has ended by now, as reload() may open one of its own. If the reload
    // fails, the result is false although the statements are committed.
    return ! reloadAfter || reload();
}

bool PresetManager::applyChange (bool notify, const std::function<PlannedChange()>& lookUp)
{
    const ChangeScope scope (*this);

    if (! isOpenAndWritable())
        return false;

    const auto change = lookUp();

    // A plan without statements is already decided: its answer goes back with no transaction and
    // no announcement.
    if (change.statements == nullptr)
        return change.answer;

    const bool done = performChange (change.statements, change.reloadAfter);

    if (done && notify && change.announcement != nullptr)
        change.announcement();

    return done;
}

bool PresetManager::applyBankChange (int bank, bool notify, const std::function<PlannedChange (const BankRecord&, juce::int64)>& plan)
{
    return applyChange (notify, [&]
    {
        const auto* record = bankAt (bank);
        // The plan receives a reference into banksById. An announcement runs after a possible
        // reload, which clears that map, so it must capture copies of what it needs and not the
        // record.
        return record != nullptr ? plan (*record, bankOrder.getUnchecked (bank)) : PlannedChange::refused();
    });
}

bool PresetManager::applyPresetChange (int bank, int slot, bool notify, const std::function<PlannedChange (const PresetRecord&, juce::int64)>& plan)
{
    return applyChange (notify, [&]
    {
        const auto* preset = presetAt (bank, slot);
        return preset != nullptr ? plan (*preset, presetIdAt (bank, slot)) : PlannedChange::refused();
    });
}

void PresetManager::announce (const char* code, std::initializer_list<int> indices, std::function<void (Listener&)> call)
{
    jassert (changeDepth > 0);
    Notification notification;

    // Without a code the message stays empty, and deliver() then skips the action message and
    // makes only the listener call.
    if (code != nullptr)
    {
        DelimitedText message (';');
        message.add (code);

        for (auto index : indices)
            message.addInt (index);

        notification.message = message.toString();
    }

    notification.call = std::move (call);
    pendingNotifications.push_back (std::move (notification));
}

void PresetManager::deliver (const Notification& notification)
{
    if (notification.message.isNotEmpty())
        sendActionMessage (notification.message);

    // Walks a copy, so a listener may remove itself or others during its
    // call; a removed listener is not called any more.
    juce::Array<Listener*> snapshot;

    {
        const juce::ScopedReadLock sl (lock);
        snapshot = listeners;
    }

    // Goes from the last listener to the first.
    for (int i = snapshot.size(); --i >= 0;)
    {
        auto* listener = snapshot.getUnchecked (i);
        bool stillListening;

        {
            // The lock covers only this test and is released before the call, so a slow listener
            // does not hold it.
            const juce::ScopedReadLock sl (lock);
            stillListening = listeners.contains (listener);
        }

        if (stillListening)
            notification.call (*listener);
    }
}

void PresetManager::announcePresetChanged (int bank, int slot)
{
    announce ("pm_ph", { bank, slot }, [this, bank, slot] (Listener& l) { l.presetChanged (this, bank, slot); });
}

} // namespace zt
