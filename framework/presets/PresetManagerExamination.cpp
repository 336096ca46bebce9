// Examining a preset database file without opening it for use: whether it
// is one, and in what condition.

#include "framework/presets/PresetManager.h"

#include "framework/presets/PresetManagerStatement.h"
#include "framework/presets/PresetManagerSqlite.h"

#include <sqlite3.h>

namespace zt
{

using namespace presetdb;

PresetManager::FileCondition PresetManager::checkSchemaColumns (sqlite3* connection)
{
    // Only the two bank columns that older files lack are ever added, and
    // only to a table (a view takes none): a file without any of these
    // cannot be brought to the schema. A lock taken by another process
    // meanwhile is no damage.
    const auto whyNot = [connection]
    {
        const auto condition = conditionOf (sqlite3_errcode (connection));
        return condition == FileCondition::sound ? FileCondition::damaged : condition;
    };

    for (auto* sql : { "SELECT bankid, bankindex, name FROM banks",
                       "SELECT presetid, bankid, presetindex, name, flag, contentid FROM presets",
                       "SELECT contentid, content FROM presetcontents" })
        if (! Statement (connection, sql).isValid())
            return whyNot();

    Statement tables (connection, "SELECT COUNT(1) FROM sqlite_master WHERE type = 'table' "
                                  "AND name IN ('banks', 'presets', 'presetcontents')");

    if (! tables.next())
        return whyNot();

    return tables.getInt (0) == 3 ? FileCondition::sound : FileCondition::damaged;
}

PresetManager::FileCondition PresetManager::examineFile (const juce::File& file, int waitMs)
{
    if (! file.exists())
        return FileCondition::missing;

    if (! file.existsAsFile())
        return FileCondition::notAFile;

    if (file.getSize() == 0)
        return FileCondition::missing;

    if (! file.hasReadAccess())
        return FileCondition::unreadable;

    // Read-only, a hot journal cannot be rolled back and would read as an
    // error; a writable file is opened the way the manager will open it.
    const auto flags = file.hasWriteAccess() ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    sqlite3* connection = nullptr;

    if (sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &connection, flags, nullptr) != SQLITE_OK)
    {
        const auto condition = conditionOf (connection != nullptr ? sqlite3_errcode (connection) : SQLITE_CANTOPEN);
        sqlite3_close (connection);
        return condition == FileCondition::readOnly ? FileCondition::unreadable : condition;
    }

    sqlite3_busy_timeout (connection, waitMs);
    auto condition = FileCondition::sound;

    {
        Statement check (connection, "PRAGMA integrity_check");

        if (! check.next())
        {
            condition = conditionOf (sqlite3_errcode (connection));

            if (condition == FileCondition::sound)
                condition = FileCondition::damaged;
        }
        else if (check.getText (0) != "ok")
            condition = FileCondition::damaged;
    }

    if (condition == FileCondition::sound)
        condition = checkSchemaColumns (connection);

    sqlite3_close (connection);

    // The check only reads: a refused write says nothing about the file.
    return condition == FileCondition::readOnly || condition == FileCondition::full ? FileCondition::sound : condition;
}

} // namespace zt
