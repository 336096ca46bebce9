// The row layer: one bound statement for each row change the mutators
// compose.

#include "framework/presets/PresetManager.h"

#include "framework/presets/PresetManagerStatement.h"
#include "framework/presets/PresetManagerScopes.h"
#include "framework/util/NameText.h"

#include <sqlite3.h>

namespace zt
{

namespace
{
    // Fixed fragments and parameter markers only: the bounds are bound values.
    juce::String indexBounds (const char* column, int from, bool fromInclusive, int to, bool toInclusive)
    {
        // Builds and runs the SQL for changes to the banks, presets and presetcontents tables, and
        // reads one content back. Each writing method opens a ChangeScope, which nests when a
        // larger change already holds the write lock. The methods touch only rows: keeping indices
        // dense, or removing the content of a deleted preset, is up to the caller that combines
        // them. The two shift methods share indexBounds for their range of indices.
        juce::String bounds;

        // A negative bound is left out altogether. The markers carry fixed numbers, so ?2 still
        // means the upper bound when ?1 is absent. From 2 inclusive to -1 gives only the condition
        // "column >= ?1".
        if (from >= 0)
            bounds << " AND " << column << (fromInclusive ? " >= " : " > ") << "?1";

        if (to >= 0)
            bounds << " AND " << column << (toInclusive ? " <= " : " < ") << "?2";

        return bounds;
    }
}

// Row layer. Every statement checks its result; an insert answers its row id
// only when this very insert succeeded, else 0. Names are stored cleaned of
// control characters and broken UTF-8, so every document made from them is
// well-formed, wherever they came from.

juce::int64 PresetManager::insertBankRow (int bankIndex, const juce::String& name, int versionCode, const juce::String& allowCondition)
{
    // The write lock also covers the call that fetches the row id, since SQLite keeps that id per
    // connection and another insert in between would replace it.
    const ChangeScope scope (*this);
    Statement insert (db, "INSERT INTO banks (bankindex, name, created_with_version_code, allow_condition) VALUES (?1, ?2, ?3, ?4)");
    insert.bind (1, bankIndex).bind (2, cleanNameText (name)).bind (3, versionCode).bind (4, allowCondition);
    // After a failed insert SQLite still answers the id of an earlier one, so it is asked only on
    // success.
    return insert.run() ? sqlite3_last_insert_rowid (db) : 0;
}

bool PresetManager::deleteBankRow (juce::int64 bankId)
{
    const ChangeScope scope (*this);
    // As with the other deletes and updates here, true means the statement completed. An id that
    // matches no row also gives true.
    return Statement (db, "DELETE FROM banks WHERE bankid = ?1").bind (1, bankId).run();
}

bool PresetManager::updateBankIndexRow (juce::int64 bankId, int bankIndex)
{
    const ChangeScope scope (*this);
    return Statement (db, "UPDATE banks SET bankindex = ?1 WHERE bankid = ?2").bind (1, bankIndex).bind (2, bankId).run();
}

bool PresetManager::updateBankNameRow (juce::int64 bankId, const juce::String& name)
{
    const ChangeScope scope (*this);
    return Statement (db, "UPDATE banks SET name = ?1 WHERE bankid = ?2").bind (1, cleanNameText (name)).bind (2, bankId).run();
}

bool PresetManager::shiftBankIndices (bool up, int from, bool fromInclusive, int to, bool toInclusive)
{
    const ChangeScope scope (*this);
    // The constant condition 1 gives the bounds, which begin with AND, something to follow, and
    // matches every bank when both are left out.
    const auto sql = juce::String ("UPDATE banks SET ")
                   + (up ? "bankindex = bankindex + 1" : "bankindex = bankindex - 1")
                   + " WHERE 1 " + indexBounds ("bankindex", from, fromInclusive, to, toInclusive);

    Statement shift (db, sql);

    if (from >= 0)
        shift.bind (1, from);

    // Bound only when its marker is in the SQL: without ?2, SQLite would refuse the index,
    // bindFailed would be set and run would answer false.
    if (to >= 0)
        shift.bind (2, to);

    return shift.run();
}

juce::int64 PresetManager::insertPresetRow (juce::int64 bankId, int slot, const juce::String& name, int flag, juce::int64 contentId)
{
    const ChangeScope scope (*this);
    Statement insert (db, "INSERT INTO presets (bankid, presetindex, name, flag, contentid) VALUES (?1, ?2, ?3, ?4, ?5)");
    insert.bind (1, bankId).bind (2, slot).bind (3, cleanNameText (name)).bind (4, flag);

    // No content is stored as NULL, not as 0. Reading that column with getInt64 gives 0 again.
    if (contentId != 0)
        insert.bind (5, contentId);
    else
        insert.bindNull (5);

    return insert.run() ? sqlite3_last_insert_rowid (db) : 0;
}

bool PresetManager::deletePresetRow (juce::int64 presetId)
{
    const ChangeScope scope (*this);
    return Statement (db, "DELETE FROM presets WHERE presetid = ?1").bind (1, presetId).run();
}

// Deletes the presets' rows only. Their content rows are found through these rows, so a caller
// that wants them gone must deal with them first.
bool PresetManager::deletePresetRowsOfBank (juce::int64 bankId)
{
    const ChangeScope scope (*this);
    return Statement (db, "DELETE FROM presets WHERE bankid = ?1").bind (1, bankId).run();
}

bool PresetManager::updatePresetIndexRow (juce::int64 presetId, int slot)
{
    const ChangeScope scope (*this);
    return Statement (db, "UPDATE presets SET presetindex = ?1 WHERE presetid = ?2").bind (1, slot).bind (2, presetId).run();
}

bool PresetManager::updatePresetNameRow (juce::int64 presetId, const juce::String& name)
{
    const ChangeScope scope (*this);
    return Statement (db, "UPDATE presets SET name = ?1 WHERE presetid = ?2").bind (1, cleanNameText (name)).bind (2, presetId).run();
}

bool PresetManager::updatePresetFlagRow (juce::int64 presetId, int flag)
{
    const ChangeScope scope (*this);
    return Statement (db, "UPDATE presets SET flag = ?1 WHERE presetid = ?2").bind (1, flag).bind (2, presetId).run();
}

bool PresetManager::updatePresetContentRow (juce::int64 presetId, juce::int64 contentId)
{
    const ChangeScope scope (*this);
    Statement update (db, "UPDATE presets SET contentid = ?1 WHERE presetid = ?2");

    // Here -1 stands for no content, unlike in insertPresetRow, where it is 0. A 0 passed here
    // would be stored as the number 0.
    if (contentId == -1)
        update.bindNull (1);
    else
        update.bind (1, contentId);

    return update.bind (2, presetId).run();
}

bool PresetManager::shiftPresetIndices (bool up, juce::int64 bankId, int from, bool fromInclusive, int to, bool toInclusive)
{
    const ChangeScope scope (*this);
    // The bank takes ?3 because indexBounds uses ?1 and ?2. Shifting up from 2 inclusive to 5
    // exclusive turns indices 2, 3 and 4 into 3, 4 and 5, in this bank only.
    const auto sql = juce::String ("UPDATE presets SET ")
                   + (up ? "presetindex = presetindex + 1" : "presetindex = presetindex - 1")
                   + " WHERE bankId = ?3" + indexBounds ("presetindex", from, fromInclusive, to, toInclusive);

    Statement shift (db, sql);
    shift.bind (3, bankId);

    if (from >= 0)
        shift.bind (1, from);

    if (to >= 0)
        shift.bind (2, to);

    return shift.run();
}

juce::int64 PresetManager::insertContentRow (const juce::MemoryBlock& content)
{
    const ChangeScope scope (*this);
    Statement insert (db, "INSERT INTO presetcontents (content) VALUES (?1)");
    // An empty block still makes a row with an id of its own, so a preset with empty content
    // differs from an empty slot.
    insert.bindBlob (1, content);
    return insert.run() ? sqlite3_last_insert_rowid (db) : 0;
}

bool PresetManager::deleteContentRow (juce::int64 contentId)
{
    const ChangeScope scope (*this);
    return Statement (db, "DELETE FROM presetcontents WHERE contentid = ?1").bind (1, contentId).run();
}

bool PresetManager::readContentRow (juce::int64 presetId, juce::MemoryBlock& content) const
{
    // Reading needs only the shared lock, which also keeps presetsById steady while the content id
    // is taken from it.
    const juce::ScopedReadLock sl (lock);
    const auto preset = presetsById.find (presetId);

    // A closed database, an unknown preset and an empty slot all give false and leave content as
    // it was.
    if (db == nullptr || preset == presetsById.end() || preset->second.contentId == 0)
        return false;

    Statement select (db, "SELECT content FROM presetcontents WHERE contentid = ?1");
    select.bind (1, preset->second.contentId);

    if (! select.next())
        return false;

    // Replaces whatever the block held. An empty blob gives an empty block and still true.
    select.getBlob (0, content);
    return true;
}

} // namespace zt
