// The preset manager's scopes: the transaction of one change, and the write
// lock that queues what changes announce until it is released.

#pragma once

#include "framework/presets/PresetManager.h"

#include <sqlite3.h>

#include <vector>

namespace zt
{

namespace presetdb
{
    // One for every manager in the program: an inline function's static is
    // shared by all the files that include this.
    inline juce::CriticalSection& transactionLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }
}

//==============================================================================
/** BEGIN ... END of one change. A transaction that is not committed, or
    whose commit fails, is rolled back, so the connection never stays inside
    a transaction that later edits would pile into.
*/
class PresetManager::_ScopedTransaction
{
public:
    explicit _ScopedTransaction (sqlite3* connection)
        : db (connection)
    {
        began = db != nullptr && run ("BEGIN TRANSACTION");
    }

    ~_ScopedTransaction()
    {
        if (began && ! committed)
            rollBack();
    }

    bool isActive() const noexcept  { return began && ! committed; }

    bool commit()
    {
        if (! isActive())
            return false;

        committed = run ("END TRANSACTION");

        if (! committed)
            rollBack();

        return committed;
    }

private:
    bool run (const char* sql)
    {
        const juce::ScopedLock sl (presetdb::transactionLock());
        return sqlite3_exec (db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    void rollBack()
    {
        // SQLite may already have rolled back on its own (after an I/O error).
        if (sqlite3_get_autocommit (db) == 0)
            run ("ROLLBACK TRANSACTION");

        began = false;
    }

    sqlite3* db;
    bool began = false, committed = false;

    JUCE_DECLARE_NON_COPYABLE (_ScopedTransaction)
};

//==============================================================================
/** The write lock for one change, or for anything that may be part of one.
    Scopes nest on the thread that holds the lock; the outermost one sends
    what the changes inside it announced once the lock is released, so that
    no listener runs while this manager holds a lock.
*/
class PresetManager::ChangeScope
{
public:
    explicit ChangeScope (PresetManager& managerToLock)
        : manager (managerToLock)
    {
        manager.lock.enterWrite();
        ++manager.changeDepth;
    }

    ~ChangeScope()
    {
        std::vector<Notification> due;

        if (--manager.changeDepth == 0)
            due.swap (manager.pendingNotifications);

        manager.lock.exitWrite();

        for (const auto& notification : due)
            manager.deliver (notification);
    }

private:
    PresetManager& manager;

    JUCE_DECLARE_NON_COPYABLE (ChangeScope)
};

} // namespace zt
