// The changes to banks: inserting, writing, importing, deleting, moving
// and renaming them.

#include "framework/presets/PresetManager.h"

#include "framework/presets/PresetManagerScopes.h"

namespace zt
{

bool PresetManager::insertBank (int index, const juce::String& name, const juce::String& allowCondition, bool notify)
{
    // A new bank is a written one without presets: every slot empty.
    BankDocument document;
    // The version code keeps the document's default, currentVersionCode.
    document.name = name;
    document.allowCondition = allowCondition;
    return writeBank (index, document, notify);
}

bool PresetManager::writeBank (int index, const BankDocument& document, bool notify)
{
    return applyChange (notify, [&]
    {
        const auto numBanks = bankOrder.size();
        // A negative index appends and one past the end is clamped: with 3 banks, -1 and 7 both
        // give 3.
        const auto at = index < 0 ? numBanks : juce::jmin (index, numBanks);

        // The position is copied because it is a local of the look-up, which has returned when the
        // statements run. The references reach writeBank's own arguments, which live until
        // applyChange returns.
        return PlannedChange ([&, at]
        {
            // Make room first, so that the new row does not share its index with the bank now at
            // that place.
            if (! shiftBankIndices (true, at, true, -1, false))
                return false;

            const auto bankId = insertBankRow (at, document.name, document.createdWithVersionCode, document.allowCondition);

            if (bankId <= 0)
                return false;

            // The lowest slot that has no row yet. Both the presets and the empty rows advance it,
            // so the slots are written without gaps.
            int nextSlot = 0;

            const auto fillEmptyUpTo = [&] (int end)
            {
                for (; nextSlot < end; ++nextSlot)
                    if (insertPresetRow (bankId, nextSlot, {}, 0, 0) <= 0)
                        return false;

                return true;
            };

            // The map yields slots in ascending order, which the filling relies on. With 8 slots
            // and presets at 2 and 5, rows 0 and 1 are written empty, then 2, empty 3 and 4, then
            // 5, and the last call adds empty 6 and 7.
            for (const auto& [slot, preset] : document.presets)
            {
                // Since nextSlot starts at 0, this also refuses a negative slot. Failing midway is
                // harmless to the database: the rows already inserted are rolled back with the
                // transaction.
                if (slot < nextSlot || (slotsPerBank > 0 && slot >= slotsPerBank) || ! fillEmptyUpTo (slot))
                    return false;

                // The content goes in first because the preset row stores its id.
                const auto contentId = insertContentRow (preset.content);

                if (contentId <= 0 || insertPresetRow (bankId, slot, preset.name, preset.flag, contentId) <= 0)
                    return false;

                nextSlot = slot + 1;
            }

            // With free slots the end is 0, so nothing is added and the bank ends at its last
            // preset.
            return fillEmptyUpTo (slotsPerBank);
        },
        [this, at] { announce ("pm_bi", { at }, [this, at] (Listener& l) { l.bankInserted (this, at); }); });
    });
}

bool PresetManager::importBank (int index, std::unique_ptr<juce::XmlElement> bank, const juce::String& context, bool notify)
{
    // This outer scope keeps the lock from parsing to writing, so no other thread changes the
    // manager in between; the announcement waits until it ends.
    const ChangeScope scope (*this);
    const auto document = parseBankXml (std::move (bank), context, notify);
    return document.valid && writeBank (index, document, notify);
}

bool PresetManager::deleteBank (int bank, bool notify)
{
    return applyBankChange (bank, notify, [&] (const BankRecord& record, juce::int64 bankId)
    {
        return PlannedChange ([this, bank, &record, bankId]
        {
            // Contents are found through the cached presets, so they go before the caches are
            // reloaded. A slot without a row has id 0 and is not found; an empty slot has content
            // id 0 and needs no delete.
            for (auto presetId : record.presetIds)
            {
                const auto preset = presetsById.find (presetId);

                if (preset != presetsById.end() && preset->second.contentId != 0
                     && ! deleteContentRow (preset->second.contentId))
                    return false;
            }

            // The gap is closed last: deleting bank 1 of 4 turns indices 2 and 3 into 1 and 2.
            return deletePresetRowsOfBank (bankId)
                && deleteBankRow (bankId)
                && shiftBankIndices (false, bank, false, -1, false);
        },
        [this, bank] { announce ("pm_bd", { bank }, [this, bank] (Listener& l) { l.bankDeleted (this, bank); }); });
    });
}

bool PresetManager::moveBank (int fromBank, int toBank, bool notify)
{
    return applyChange (notify, [&]
    {
        // Moving a bank onto itself answers false, whereas renaming one to its present name
        // answers true.
        if (fromBank == toBank || bankAt (fromBank) == nullptr || bankAt (toBank) == nullptr)
            return PlannedChange::refused();

        const auto bankId = bankOrder.getUnchecked (fromBank);

        return PlannedChange ([this, fromBank, toBank, bankId]
        {
            // Only the banks between the two places shift, towards the one left free. Moving 1 to
            // 3 takes 2 and 3 down to 1 and 2; moving 3 to 1 takes 1 and 2 up to 2 and 3. The
            // moved bank is left out and gets its index afterwards, by id, since its old index is
            // then shared with a neighbour.
            const bool shifted = fromBank < toBank ? shiftBankIndices (false, fromBank, false, toBank, true)
                                                   : shiftBankIndices (true, toBank, true, fromBank, false);
            return shifted && updateBankIndexRow (bankId, toBank);
        },
        [this, fromBank, toBank] { announce ("pm_bm", { fromBank, toBank }, [this, fromBank, toBank] (Listener& l) { l.bankMoved (this, fromBank, toBank); }); });
    });
}

bool PresetManager::renameBank (int bank, const juce::String& name, bool notify)
{
    return applyBankChange (bank, notify, [&] (const BankRecord& record, juce::int64 bankId)
    {
        // An equal name succeeds without a transaction or an announcement.
        if (record.name == name)
            return PlannedChange::unchanged();

        return PlannedChange ([&, bankId] { return updateBankNameRow (bankId, name); },
                              [this, bank] { announce ("pm_bh", { bank }, [this, bank] (Listener& l) { l.bankChanged (this, bank); }); });
    });
}

} // namespace zt
