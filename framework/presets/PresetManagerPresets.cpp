// The changes to presets: inserting, replacing, writing, importing,
// deleting, clearing, moving, and setting a flag, content or name.

#include "framework/presets/PresetManager.h"

#include "framework/presets/PresetManagerScopes.h"

namespace zt
{

// Each change is made in two steps: a plan, run with the current record, checks the request and
// returns a PlannedChange holding the row work and the announcement to make. The row work chains
// calls of the row layer with &&, so the first failing statement ends it with false. A content id
// of 0 marks an empty slot throughout. Inserting and deleting shift the indices of later presets
// in the bank, while replacing and clearing leave every row at its slot. With slotsPerBank above
// 0, insertEmptyPreset, removePreset and the insert path of writePreset return false, because they
// would change a bank's number of slots.
bool PresetManager::insertPreset (int bank, int slot, const juce::String& name, int flag,
                                  const juce::MemoryBlock* content, bool reloadAfter, bool notify)
{
    return applyBankChange (bank, notify, [&] (const BankRecord& record, juce::int64 bankId)
    {
        const auto numSlots = record.presetIds.size();
        // A negative slot means the end, and one past the end is pulled back to it. With 5
        // presets, -1 and 9 both give 5, and 2 stays 2.
        const auto at = slot < 0 ? numSlots : juce::jmin (slot, numSlots);

        // bankId and at are copied because they belong to the planning lambda, which has returned
        // by the time this work runs. The name, flag and content are still the caller's own, so
        // the work must run before insertPreset returns.
        return PlannedChange ([&, bankId, at]
        {
            // Makes room first: every row at or after the new index moves up by one. The -1 leaves
            // the range open at the top.
            if (! shiftPresetIndices (true, bankId, at, true, -1, false))
                return false;

            juce::int64 contentId = 0;

            // Null content skips the insert and leaves contentId at 0, which insertPresetRow
            // stores as NULL, an empty slot.
            if (content != nullptr && (contentId = insertContentRow (*content)) <= 0)
                return false;

            return insertPresetRow (bankId, at, name, flag, contentId) > 0;
        },
        [this, bank, at] { announce ("pm_pi", { bank, at }, [this, bank, at] (Listener& l) { l.presetInserted (this, bank, at); }); },
        reloadAfter);
    });
}

bool PresetManager::insertEmptyPreset (int bank, int slot, bool notify)
{
    if (slotsPerBank > 0)
        return false;

    // The null content is what makes the slot empty; an empty memory block would still get a
    // content row.
    return insertPreset (bank, slot, {}, 0, nullptr, true, notify);
}

bool PresetManager::replacePreset (int bank, int slot, const juce::String& name, int flag,
                                   const juce::MemoryBlock* content, bool reloadAfter, bool notify)
{
    return applyPresetChange (bank, slot, notify, [&] (const PresetRecord& preset, juce::int64 presetId)
    {
        // Copied out of the record so that the work below doesn't depend on the reference handed
        // to the plan.
        const auto oldContentId = preset.contentId;

        return PlannedChange ([&, presetId, oldContentId]
        {
            if (oldContentId != 0 && ! deleteContentRow (oldContentId))
                return false;

            // Null content empties the slot: the name and flag arguments are ignored, and -1 makes
            // updatePresetContentRow write NULL.
            if (content == nullptr)
                return updatePresetNameRow (presetId, {})
                    && updatePresetFlagRow (presetId, 0)
                    && updatePresetContentRow (presetId, -1);

            const auto contentId = insertContentRow (*content);

            // insertContentRow answers 0 on failure, so the preset is never pointed at a row that
            // was not written.
            return contentId > 0
                && updatePresetContentRow (presetId, contentId)
                && updatePresetNameRow (presetId, name)
                && updatePresetFlagRow (presetId, flag);
        },
        [this, bank, slot] { announcePresetChanged (bank, slot); },
        reloadAfter);
    });
}

bool PresetManager::writePreset (bool insert, int bank, int slot, const PresetDocument& document, bool notify)
{
    if (! insert)
        return replacePreset (bank, slot, document.name, document.flag, &document.content, true, notify);

    if (slotsPerBank > 0)
        return false;

    return insertPreset (bank, slot, document.name, document.flag, &document.content, true, notify);
}

bool PresetManager::importPreset (bool insert, int bank, int slot, std::unique_ptr<juce::XmlElement> preset,
                                  const juce::String& context, bool notify)
{
    // Held from parsing to the end of the write, so the scopes inside nest in this one and
    // listeners hear of the import only after it has released the lock.
    const ChangeScope scope (*this);
    const auto document = parsePresetXml (std::move (preset), context);
    // An invalid document changes nothing and gives false.
    return document.valid && writePreset (insert, bank, slot, document, notify);
}

bool PresetManager::deletePreset (int bank, int slot, bool reloadAfter, bool notify)
{
    return applyPresetChange (bank, slot, notify, [&] (const PresetRecord& preset, juce::int64 presetId)
    {
        const auto bankId = bankOrder.getUnchecked (bank);
        const auto contentId = preset.contentId;

        return PlannedChange ([this, slot, bankId, presetId, contentId]
        {
            // The content goes first, if there is any, then the preset's row, and then the gap is
            // closed. Deleting slot 2 of 0 to 4 turns indices 3 and 4 into 2 and 3.
            return (contentId == 0 || deleteContentRow (contentId))
                && deletePresetRow (presetId)
                && shiftPresetIndices (false, bankId, slot, false, -1, false);
        },
        [this, bank, slot] { announce ("pm_pd", { bank, slot }, [this, bank, slot] (Listener& l) { l.presetDeleted (this, bank, slot); }); },
        reloadAfter);
    });
}

bool PresetManager::removePreset (int bank, int slot, bool notify)
{
    if (slotsPerBank > 0)
        return false;

    return deletePreset (bank, slot, true, notify);
}

// Empties the slot but keeps its row, so the presets after it stay where they are. That makes it
// usable in fixed-size banks too.
bool PresetManager::clearPreset (int bank, int slot, bool notify)
{
    return applyPresetChange (bank, slot, notify, [&] (const PresetRecord& preset, juce::int64 presetId)
    {
        if (preset.contentId == 0)
            return PlannedChange::unchanged();

        const auto oldContentId = preset.contentId;

        return PlannedChange ([this, presetId, oldContentId]
        {
            // The reference is set to NULL before the content row it names is deleted.
            return updatePresetNameRow (presetId, {})
                && updatePresetFlagRow (presetId, 0)
                && updatePresetContentRow (presetId, -1)
                && deleteContentRow (oldContentId);
        },
        [this, bank, slot] { announcePresetChanged (bank, slot); });
    });
}

bool PresetManager::movePreset (int bank, int fromSlot, int toSlot, bool notify)
{
    return applyChange (notify, [&]
    {
        // Both slots must already hold a row, so a preset can't be moved past the end of its bank.
        if (fromSlot == toSlot || presetAt (bank, fromSlot) == nullptr || presetAt (bank, toSlot) == nullptr)
            return PlannedChange::refused();

        const auto bankId = bankOrder.getUnchecked (bank);
        const auto presetId = presetIdAt (bank, fromSlot);

        return PlannedChange ([this, fromSlot, toSlot, bankId, presetId]
        {
            // The presets between the two slots close up towards the old place. Moving 1 to 3
            // turns indices 2 and 3 into 1 and 2; moving 3 to 1 turns 1 and 2 into 2 and 3.
            const bool shifted = fromSlot < toSlot ? shiftPresetIndices (false, bankId, fromSlot, false, toSlot, true)
                                                   : shiftPresetIndices (true, bankId, toSlot, true, fromSlot, false);
            // After the shift, two rows share an index for a moment, so the moved one is addressed
            // by its row id, read before anything changed.
            return shifted && updatePresetIndexRow (presetId, toSlot);
        },
        [this, bank, fromSlot, toSlot] { announce ("pm_pm", { bank, fromSlot, toSlot }, [this, bank, fromSlot, toSlot] (Listener& l) { l.presetMoved (this, bank, fromSlot, toSlot); }); });
    });
}

bool PresetManager::setPresetFlag (int bank, int slot, int flag, bool notify)
{
    return applyPresetChange (bank, slot, notify, [&] (const PresetRecord& preset, juce::int64 presetId)
    {
        // An empty slot takes no flag, in keeping with clearPreset, which sets it to 0.
        if (preset.contentId == 0)
            return PlannedChange::refused();

        if (preset.flag == flag)
            return PlannedChange::unchanged();

        return PlannedChange ([this, flag, presetId] { return updatePresetFlagRow (presetId, flag); },
                              [this, bank, slot] { announcePresetChanged (bank, slot); });
    });
}

// Swaps only the content; name and flag stay. An empty slot is accepted and is filled by this.
bool PresetManager::setPresetContent (int bank, int slot, const juce::MemoryBlock& content, bool notify)
{
    return applyPresetChange (bank, slot, notify, [&] (const PresetRecord& preset, juce::int64 presetId)
    {
        const auto oldContentId = preset.contentId;

        return PlannedChange ([&, presetId, oldContentId]
        {
            const auto contentId = insertContentRow (content);

            // The preset points at the new row before the old one is deleted. An empty slot has no
            // old row to delete.
            return contentId > 0
                && updatePresetContentRow (presetId, contentId)
                && (oldContentId == 0 || deleteContentRow (oldContentId));
        },
        [this, bank, slot] { announcePresetChanged (bank, slot); });
    });
}

bool PresetManager::renamePreset (int bank, int slot, const juce::String& name, bool notify)
{
    return applyPresetChange (bank, slot, notify, [&] (const PresetRecord& preset, juce::int64 presetId)
    {
        if (preset.contentId == 0)
            return PlannedChange::refused();

        if (preset.name == name)
            return PlannedChange::unchanged();

        // The row layer cleans the name, so the stored text can differ from the argument.
        return PlannedChange ([&, presetId] { return updatePresetNameRow (presetId, name); },
                              [this, bank, slot] { announcePresetChanged (bank, slot); });
    });
}

} // namespace zt
