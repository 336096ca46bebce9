// Repairs made while opening: fixed-size banks get all their slots back,
// and preset indices are made dense again.

#include "framework/presets/PresetManager.h"

#include "framework/presets/PresetManagerStatement.h"

#include <vector>

namespace zt
{

// Both repairs first read the tables and collect what is wrong, then write all corrections in one
// performChange call. A sound file is therefore only read, and a failed read returns false before
// anything is written. repairFixedSlots works for banks of slotsPerBank slots, deleting surplus
// rows and adding empty ones. makePresetIndicesDense deletes nothing and only renumbers rows.
bool PresetManager::repairFixedSlots()
{
    juce::Array<juce::int64> bankIds;

    {
        Statement banks (db, "SELECT bankid FROM banks");

        while (banks.next())
            bankIds.add (banks.getInt64 (0));

        if (banks.failed())
            return false;
    }

    juce::Array<juce::int64> rowsToDelete;
    std::vector<std::pair<juce::int64, int>> slotsToFill;

    for (auto bankId : bankIds)
    {
        Statement rows (db, "SELECT presetid, presetindex, contentid FROM presets WHERE bankid = ?1");
        rows.bind (1, bankId);
        std::vector<bool> seen (static_cast<size_t> (slotsPerBank), false);

        while (rows.next())
        {
            const auto index = rows.getInt64 (1);

            // The range is tested first, which keeps the lookup in seen within bounds. The first
            // row read for a slot keeps it. With 4 slots and indices 0, 1, 1 and 7, the second 1
            // and the 7 are to be deleted, and slots 2 and 3 to be filled.
            if (index < 0 || index >= slotsPerBank || seen[static_cast<size_t> (index)])
            {
                // A file that needs repair but can't be written counts as a failure; a sound
                // read-only file passes.
                if (! writable)
                    return false;

                rowsToDelete.add (rows.getInt64 (0));
            }
            else
            {
                seen[static_cast<size_t> (index)] = true;
            }
        }

        if (rows.failed())
            return false;

        for (int slot = 0; slot < slotsPerBank; ++slot)
        {
            if (! seen[static_cast<size_t> (slot)])
            {
                if (! writable)
                    return false;

                slotsToFill.emplace_back (bankId, slot);
            }
        }
    }

    if (rowsToDelete.isEmpty() && slotsToFill.empty())
        return true;

    // One transaction: a repair cut short by a crash is simply done again.
    return performChange ([&]
    {
        // Filled slots get no name, flag 0 and no content, the same state clearPreset leaves
        // behind.
        for (const auto& [bankId, slot] : slotsToFill)
            if (insertPresetRow (bankId, slot, {}, 0, 0) <= 0)
                return false;

        for (auto presetId : rowsToDelete)
            if (! deletePresetRow (presetId))
                return false;

        return true;
    }, false);
}

bool PresetManager::makePresetIndicesDense()
{
    // With free slots every reader indexes slots 0 to n - 1: a file with holes
    // or twice-used indices would leave slots without a row.
    std::vector<std::pair<juce::int64, int>> moves;

    // The row id settles the order of rows that share an index, so the result doesn't depend on
    // how SQLite happens to read them. Indices 0, 2, 2 and 5 become 0, 1, 2 and 3.
    Statement rows (db, "SELECT presetid, presetindex, bankid FROM presets ORDER BY bankid, presetindex, presetid");
    juce::int64 currentBank = 0;
    int expected = 0;
    bool first = true;

    while (rows.next())
    {
        const auto bankId = rows.getInt64 (2);

        // Counting restarts at 0 for each bank, which works only because the rows come sorted by
        // bank. The flag keeps the initial currentBank of 0 from being taken for a bank already
        // begun.
        if (first || bankId != currentBank)
        {
            currentBank = bankId;
            expected = 0;
            first = false;
        }

        if (rows.getInt64 (1) != expected)
            moves.emplace_back (rows.getInt64 (0), expected);

        ++expected;
    }

    // After a failed step the list may cover only part of the table, so none of it is written.
    if (rows.failed())
        return false;

    if (moves.empty())
        return true;

    return performChange ([&]
    {
        for (const auto& [presetId, slot] : moves)
            if (! updatePresetIndexRow (presetId, slot))
                return false;

        return true;
    }, false);
}

} // namespace zt
