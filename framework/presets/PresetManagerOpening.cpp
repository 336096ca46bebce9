// Creating, opening and closing the preset database, and what callers ask
// of the open file.

#include "framework/presets/PresetManager.h"

#include "framework/presets/PresetManagerScopes.h"
#include "framework/presets/PresetManagerSqlite.h"
#include "framework/util/FileReplacement.h"

#include <sqlite3.h>

namespace zt
{

using namespace presetdb;

namespace
{
    // Another process (or another manager on this file) may hold the write
    // lock for a moment; wait for it rather than failing the change at once.
    constexpr int busyTimeoutMilliseconds = 5000;
}

bool PresetManager::createDatabase (const juce::File& file, FileCondition* whyNot)
{
    // Never over a file that holds anything. The new file is built aside and
    // renamed into place, so a full disk or a kill leaves no half-made one.
    if (file.exists() && ! (file.existsAsFile() && file.getSize() == 0))
    {
        if (whyNot != nullptr)
            *whyNot = FileCondition::notAFile;

        return false;
    }

    FileReplacement replacement (file);
    sqlite3* connection = nullptr;
    bool ok = sqlite3_open_v2 (replacement.getTemporaryFile().getFullPathName().toRawUTF8(), &connection,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;

    static constexpr const char* schema[] =
    {
        "PRAGMA foreign_keys = 1",
        "PRAGMA user_version = 0",
        "CREATE TABLE banks(bankid INTEGER PRIMARY KEY,bankindex INTEGER NOT NULL,name VARCHAR(255) NOT NULL,"
            "created_with_version_code INTEGER NOT NULL,allow_condition TEXT NOT NULL DEFAULT '')",
        "CREATE TABLE presetcontents(contentid INTEGER PRIMARY KEY,content BLOB NOT NULL)",
        "CREATE TABLE presets(presetid INTEGER PRIMARY KEY,bankid INTEGER NOT NULL,presetindex INTEGER NOT NULL,"
            "name VARCHAR(255) NOT NULL,flag INTEGER DEFAULT 0,contentid INTEGER,"
            "FOREIGN KEY(bankid) REFERENCES banks(bankid) DEFERRABLE INITIALLY DEFERRED,"
            "FOREIGN KEY(contentid) REFERENCES presetcontents(contentid) DEFERRABLE INITIALLY DEFERRED)"
    };

    for (auto* sql : schema)
        ok = ok && sqlite3_exec (connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK;

    // A folder that refuses the new file reads as a read-only database.
    auto failure = ok ? FileCondition::sound
                      : conditionOf (connection != nullptr ? sqlite3_errcode (connection) : SQLITE_CANTOPEN);

    ok = sqlite3_close (connection) == SQLITE_OK && ok;

    if (ok)
    {
        const auto outcome = replacement.commit();

        if (outcome == FileReplacement::Outcome::replaced)
            return true;

        failure = outcome == FileReplacement::Outcome::writeFailed ? FileCondition::full : FileCondition::readOnly;
    }

    if (whyNot != nullptr)
        *whyNot = failure == FileCondition::full ? FileCondition::full : FileCondition::readOnly;

    return false;
}

bool PresetManager::open (bool shouldBeWritable, bool notify)
{
    const ChangeScope scope (*this);

    if (db != nullptr)
        close();

    openFailure = FileCondition::sound;

    const auto fail = [this] (FileCondition condition)
    {
        openFailure = condition;
        closeConnection();
        return false;
    };

    // Why the last statement failed, taken before the connection goes.
    const auto failWithLastError = [this, fail]
    {
        const auto condition = conditionOf (db != nullptr ? sqlite3_errcode (db) : SQLITE_CANTOPEN);
        return fail (condition == FileCondition::sound ? FileCondition::damaged : condition);
    };

    const auto flags = shouldBeWritable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;

    if (sqlite3_open_v2 (databaseFile.getFullPathName().toRawUTF8(), &db, flags, nullptr) != SQLITE_OK)
        return failWithLastError();

    // A lock held by another process must not stall the start: the opening
    // waits briefly, and the caller may try again later.
    sqlite3_busy_timeout (db, openWaitMilliseconds);

    writable = shouldBeWritable;
    userVersion = -1;
    userVersion = readUserVersion();

    if (userVersion < 0)
        return failWithLastError();

    // A file the migration below cannot bring to the schema is damaged, and
    // is refused before anything in it changes.
    if (const auto schema = checkSchemaColumns (db); schema != FileCondition::sound)
        return fail (schema);

    if (writable)
    {
        if (databaseFile.existsAsFile() && ! databaseFile.hasWriteAccess())
            return fail (FileCondition::readOnly);

        if (! writeUserVersion (userVersion))
            return failWithLastError();
    }

    // Older files lack these columns. A read-only file cannot gain them and
    // then fails in the reload below; a writable one must.
    if (! hasColumn (db, "banks", "created_with_version_code")
         && ! execute ("ALTER TABLE banks ADD COLUMN created_with_version_code INTEGER NOT NULL DEFAULT '65801'")
         && writable)
        return failWithLastError();

    if (! hasColumn (db, "banks", "allow_condition")
         && ! execute ("ALTER TABLE banks ADD COLUMN allow_condition TEXT NOT NULL DEFAULT ''")
         && writable)
        return failWithLastError();

    if (slotsPerBank > 0)
    {
        if (! repairFixedSlots())
            return failWithLastError();
    }
    else if (writable)
    {
        if (! makePresetIndicesDense())
            return failWithLastError();
    }

    if (! execute ("PRAGMA foreign_keys = 1"))
        return failWithLastError();

    if (! reload())
        return failWithLastError();

    sqlite3_busy_timeout (db, busyTimeoutMilliseconds);

    if (notify)
    {
        announce ("pm_do", {}, [this] (Listener& l) { l.databaseOpened (this); });
    }

    return true;
}

void PresetManager::closeConnection()
{
    if (db != nullptr)
        sqlite3_close (db);

    db = nullptr;
    writable = false;
}

void PresetManager::close()
{
    const ChangeScope scope (*this);

    if (db == nullptr)
        return;

    closeConnection();
    announce ("pm_dc", {}, [this] (Listener& l) { l.databaseClosed (this); });
}

//==============================================================================
PresetManager::FileCondition PresetManager::getOpenFailure() const
{
    const juce::ScopedReadLock sl (lock);
    return openFailure;
}

bool PresetManager::isOpen() const
{
    const juce::ScopedReadLock sl (lock);
    return db != nullptr;
}

bool PresetManager::isWritable() const
{
    const juce::ScopedReadLock sl (lock);
    return db != nullptr && writable;
}

bool PresetManager::isOpenAndWritable() const noexcept
{
    return db != nullptr && writable;
}

} // namespace zt
