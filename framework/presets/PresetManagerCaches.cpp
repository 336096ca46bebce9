// The in-memory caches every read is answered from: rebuilding them from
// the file, and the reads themselves.

#include "framework/presets/PresetManager.h"

#include "framework/presets/PresetManagerStatement.h"
#include "framework/presets/PresetManagerScopes.h"
#include "framework/presets/PresetManagerSqlite.h"

#include <vector>

namespace zt
{

using namespace presetdb;

// Keeps the banks and presets of the open database in memory and answers lookups from there.
// reload() rebuilds three linked structures: bankOrder turns a bank position into a bank id,
// banksById holds each bank's record with its preset ids by slot, and presetsById holds the preset
// records. Lookups by position run through bankAt(), presetIdAt() and presetAt(), which take no
// lock themselves; the getters built on them take the read lock first and turn a miss into a
// fallback such as -1, 0 or an empty name. A reload() that returns false may leave the caches
// incomplete.
bool PresetManager::reload()
{
    const ChangeScope scope (*this);

    banksById.clear();
    presetsById.clear();
    bankOrder.clearQuick();

    if (db == nullptr)
        return false;

    {
        Statement count (db, "SELECT COUNT(1) FROM banks");

        if (! count.next())
            return false;

        // The count only reserves storage. A file with 150000 banks reserves 100000 entries and
        // still loads them all, as the array grows while banks are added.
        bankOrder.ensureStorageAllocated (toInt (juce::jlimit<juce::int64> (0, 100000, count.getInt64 (0))));
    }

    std::vector<std::pair<juce::int64, int>> misplacedBanks;

    {
        Statement banks (db, "SELECT bankid, bankindex, name, created_with_version_code, allow_condition "
                             "FROM banks ORDER BY bankindex, bankid");

        while (banks.next())
        {
            const auto bankId = banks.getInt64 (0);
            // Taken before the bank is added, so it is the place the bank will get. Equal
            // bankindex values are settled by bankid, which keeps the order the same on every
            // load.
            const auto position = bankOrder.size();
            int numSlots = slotsPerBank;

            // Without a fixed bank size, a bank has as many slots as it has preset rows.
            if (slotsPerBank <= 0)
            {
                Statement count (db, "SELECT COUNT(1) FROM presets WHERE bankid = ?1");
                count.bind (1, bankId);

                if (! count.next())
                    break;

                numSlots = toInt (count.getInt64 (0));
            }

            // Stored indices 0, 2, 5 become positions 0, 1, 2, so the second and third bank are
            // noted here and rewritten after the query. A read-only file keeps its gaps; only the
            // cached order is dense.
            if (banks.getInt64 (1) != position && writable)
                misplacedBanks.emplace_back (bankId, position);

            BankRecord record;
            record.name = banks.getText (2);
            record.createdWithVersionCode = banks.getInt (3);
            record.allowCondition = banks.getText (4);
            record.allowed = true;
            // Id 0 marks a slot for which no row has been read. presetIdAt() returns the same 0
            // for a position out of range.
            record.presetIds.insertMultiple (0, 0, numSlots);

            banksById[bankId] = std::move (record);
            bankOrder.add (bankId);
        }

        if (banks.failed())
            return false;
    }

    if (! misplacedBanks.empty())
    {
        // The shifts of later changes work on the stored indices, so they
        // must match the positions.
        _ScopedTransaction transaction (db);
        bool ok = transaction.isActive();

        // After the first failed update no further row is written and the commit is not tried.
        for (const auto& [bankId, position] : misplacedBanks)
            ok = ok && updateBankIndexRow (bankId, position);

        if (! (ok && transaction.commit()))
            return false;
    }

    {
        Statement presets (db, "SELECT presetid, bankid, presetindex, name, contentid, flag FROM presets");

        while (presets.next())
        {
            const auto bank = banksById.find (presets.getInt64 (1));
            const auto slot = presets.getInt64 (2);

            // Rows of an unknown bank, or outside its slots, stay out of the cache. With three
            // rows at 0, 1 and 7 and no fixed size, the bank has 3 slots and row 7 is left out.
            // The test uses the 64-bit value, so a huge index is refused before the cast to int
            // below.
            if (bank == banksById.end() || slot < 0 || slot >= bank->second.presetIds.size())
                continue;

            PresetRecord record;

            // A row without content keeps its preset id, but its stored name and flag are not
            // taken over.
            if (! presets.isNull (4))
            {
                record.contentId = presets.getInt64 (4);
                record.name = presets.getText (3);
                record.flag = presets.getInt (5);
            }

            const auto presetId = presets.getInt64 (0);
            presetsById[presetId] = record;
            bank->second.presetIds.set (static_cast<int> (slot), presetId);
        }

        if (presets.failed())
            return false;
    }

    evaluateAllowConditions (true);
    return true;
}

// The caller must hold the lock, and the pointer lasts only until reload() clears the map. The db
// test matters after closeConnection(), which leaves the caches filled: without it a closed
// manager would still answer with its old banks.
const PresetManager::BankRecord* PresetManager::bankAt (int bank) const
{
    if (db == nullptr || ! juce::isPositiveAndBelow (bank, bankOrder.size()))
        return nullptr;

    const auto found = banksById.find (bankOrder.getUnchecked (bank));
    return found != banksById.end() ? &found->second : nullptr;
}

juce::int64 PresetManager::presetIdAt (int bank, int slot) const
{
    if (const auto* record = bankAt (bank))
        if (juce::isPositiveAndBelow (slot, record->presetIds.size()))
            return record->presetIds.getUnchecked (slot);

    return 0;
}

const PresetManager::PresetRecord* PresetManager::presetAt (int bank, int slot) const
{
    const auto found = presetsById.find (presetIdAt (bank, slot));
    return found != presetsById.end() ? &found->second : nullptr;
}

int PresetManager::getNumBanks() const
{
    const juce::ScopedReadLock sl (lock);
    return db != nullptr ? bankOrder.size() : 0;
}

juce::int64 PresetManager::getBankId (int bank) const
{
    const juce::ScopedReadLock sl (lock);
    return bankAt (bank) != nullptr ? bankOrder.getUnchecked (bank) : -1;
}

juce::String PresetManager::getBankName (int bank) const
{
    const juce::ScopedReadLock sl (lock);
    const auto* record = bankAt (bank);
    return record != nullptr ? record->name : juce::String();
}

int PresetManager::getBankVersionCode (int bank) const
{
    const juce::ScopedReadLock sl (lock);
    const auto* record = bankAt (bank);
    return record != nullptr ? record->createdWithVersionCode : -1;
}

bool PresetManager::isBankAllowed (int bank) const
{
    const juce::ScopedReadLock sl (lock);
    const auto* record = bankAt (bank);
    return record != nullptr && record->allowed;
}

// A bank that does not exist counts as empty. With namedCounts, a name alone makes a bank
// non-empty. Without a fixed size only the number of slots matters, so a single slot without
// content is enough; with one, every slot must lack content.
bool PresetManager::isBankEmpty (int bank, bool namedCounts) const
{
    const juce::ScopedReadLock sl (lock);
    const auto* record = bankAt (bank);

    if (record == nullptr)
        return true;

    if (namedCounts && record->name.isNotEmpty())
        return false;

    if (slotsPerBank <= 0)
        return record->presetIds.isEmpty();

    // isPresetEmpty() takes the read lock again, which a JUCE read-write lock allows to a thread
    // already holding it.
    for (int slot = 0; slot < record->presetIds.size(); ++slot)
        if (! isPresetEmpty (bank, slot))
            return false;

    return true;
}

int PresetManager::getNumPresets (int bank) const
{
    const juce::ScopedReadLock sl (lock);
    const auto* record = bankAt (bank);
    return record != nullptr ? record->presetIds.size() : 0;
}

bool PresetManager::isPresetEmpty (int bank, int slot) const
{
    const juce::ScopedReadLock sl (lock);
    const auto* preset = presetAt (bank, slot);
    return preset == nullptr || preset->contentId == 0;
}

juce::String PresetManager::getPresetName (int bank, int slot) const
{
    const juce::ScopedReadLock sl (lock);
    const auto* preset = presetAt (bank, slot);
    return preset != nullptr ? preset->name : juce::String();
}

juce::int64 PresetManager::getPresetId (int bank, int slot) const
{
    const juce::ScopedReadLock sl (lock);
    // A slot whose row has no content still reports its id; -1 means there is no cached row at
    // all.
    return presetAt (bank, slot) != nullptr ? presetIdAt (bank, slot) : -1;
}

int PresetManager::getPresetFlag (int bank, int slot) const
{
    const juce::ScopedReadLock sl (lock);
    const auto* preset = presetAt (bank, slot);
    return preset != nullptr ? preset->flag : 0;
}

bool PresetManager::getPresetContent (int bank, int slot, juce::MemoryBlock& content) const
{
    const juce::ScopedReadLock sl (lock);
    return presetAt (bank, slot) != nullptr && readContentRow (presetIdAt (bank, slot), content);
}

bool PresetManager::findPresetById (juce::int64 presetId, int& bank, int& slot) const
{
    const juce::ScopedReadLock sl (lock);

    if (db == nullptr)
        return false;

    for (int b = 0; b < bankOrder.size(); ++b)
    {
        if (const auto* record = bankAt (b))
        {
            // bank and slot are written only on a match, so the caller's values survive a false
            // result.
            const auto s = record->presetIds.indexOf (presetId);

            if (s >= 0)
            {
                bank = b;
                slot = s;
                return true;
            }
        }
    }

    return false;
}

} // namespace zt
