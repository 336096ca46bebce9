#include "framework/presets/PresetManager.h"

#include "framework/presets/Base64.h"
#include "framework/presets/DelimitedText.h"
#include "framework/util/FileReplacement.h"
#include "framework/util/NameText.h"
#include "framework/util/SafeXml.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <sqlite3.h>

#include <limits>
#include <vector>

namespace zt
{

namespace
{
    // Another process (or another manager on this file) may hold the write
    // lock for a moment; wait for it rather than failing the change at once.
    constexpr int busyTimeoutMilliseconds = 5000;

    PresetManager::FileCondition conditionOf (int resultCode)
    {
        using Condition = PresetManager::FileCondition;

        switch (resultCode & 0xff)
        {
            case SQLITE_OK:       return Condition::sound;
            case SQLITE_BUSY:
            case SQLITE_LOCKED:   return Condition::locked;
            case SQLITE_READONLY:
            case SQLITE_PERM:     return Condition::readOnly;
            case SQLITE_FULL:     return Condition::full;
            // A missing table or column: a database, but not a preset database.
            case SQLITE_ERROR:
            case SQLITE_CORRUPT:
            case SQLITE_NOTADB:
            case SQLITE_SCHEMA:   return Condition::damaged;
            default:              return Condition::unreadable;
        }
    }

    juce::CriticalSection& transactionLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    // Decimal text to a number without wrapping around: a document saying
    // "4294967297" must not read as 1.
    juce::int64 readDecimal (const juce::String& text)
    {
        auto p = text.getCharPointer();

        while (p.isWhitespace())
            ++p;

        const bool negative = *p == '-';

        if (negative || *p == '+')
            ++p;

        constexpr juce::int64 limit = 1000000000000LL;
        juce::int64 value = 0;

        while (p.isDigit() && value < limit)
            value = value * 10 + (p.getAndAdvance() - '0');

        return negative ? -value : value;
    }

    int toInt (juce::int64 value)
    {
        return static_cast<int> (juce::jlimit<juce::int64> (std::numeric_limits<int>::min(),
                                                             std::numeric_limits<int>::max(),
                                                             value));
    }

    // Fixed fragments and parameter markers only: the bounds are bound values.
    juce::String indexBounds (const char* column, int from, bool fromInclusive, int to, bool toInclusive)
    {
        juce::String bounds;

        if (from >= 0)
            bounds << " AND " << column << (fromInclusive ? " >= " : " > ") << "?1";

        if (to >= 0)
            bounds << " AND " << column << (toInclusive ? " <= " : " < ") << "?2";

        return bounds;
    }

    bool isDocumentFormatSupported (const juce::XmlElement& element)
    {
        return readDecimal (element.getStringAttribute ("manager_format_version")) < 2;
    }
}

//==============================================================================
/** One prepared statement; finalised when it goes out of scope. */
class PresetManager::Statement
{
public:
    Statement (sqlite3* connection, const char* sql)
    {
        if (connection == nullptr
             || sqlite3_prepare_v2 (connection, sql, -1, &statement, nullptr) != SQLITE_OK)
        {
            sqlite3_finalize (statement);
            statement = nullptr;
        }
    }

    Statement (sqlite3* connection, const juce::String& sql)
        : Statement (connection, sql.toRawUTF8())
    {
    }

    ~Statement()
    {
        sqlite3_finalize (statement);
    }

    bool isValid() const noexcept       { return statement != nullptr && ! bindFailed; }

    Statement& bind (int index, juce::int64 value)
    {
        if (statement != nullptr)
            bindFailed |= sqlite3_bind_int64 (statement, index, value) != SQLITE_OK;

        return *this;
    }

    Statement& bind (int index, const juce::String& text)
    {
        if (statement != nullptr)
            bindFailed |= sqlite3_bind_text (statement, index, text.toRawUTF8(),
                                             static_cast<int> (text.getNumBytesAsUTF8()),
                                             SQLITE_TRANSIENT) != SQLITE_OK;

        return *this;
    }

    Statement& bindNull (int index)
    {
        if (statement != nullptr)
            bindFailed |= sqlite3_bind_null (statement, index) != SQLITE_OK;

        return *this;
    }

    Statement& bindBlob (int index, const juce::MemoryBlock& block)
    {
        if (statement == nullptr)
            return *this;

        // A null pointer would bind NULL, which the NOT NULL content column
        // refuses: an empty state is stored as an empty blob.
        if (block.isEmpty())
            bindFailed |= sqlite3_bind_zeroblob (statement, index, 0) != SQLITE_OK;
        else if (block.getSize() > static_cast<size_t> (std::numeric_limits<int>::max()))
            bindFailed = true;
        else
            bindFailed |= sqlite3_bind_blob (statement, index, block.getData(),
                                             static_cast<int> (block.getSize()),
                                             SQLITE_TRANSIENT) != SQLITE_OK;

        return *this;
    }

    /** Steps a statement that returns no rows; true when it completed. */
    bool run()
    {
        return isValid() && sqlite3_step (statement) == SQLITE_DONE;
    }

    /** Steps to the next row; false at the end or on an error (see failed()). */
    bool next()
    {
        if (! isValid() || finished)
            return false;

        const auto result = sqlite3_step (statement);

        if (result == SQLITE_ROW)
            return true;

        finished = true;
        error = result != SQLITE_DONE;
        return false;
    }

    /** True when the statement could not be prepared or a step failed. */
    bool failed() const noexcept        { return ! isValid() || error; }

    juce::int64 getInt64 (int column) const  { return sqlite3_column_int64 (statement, column); }
    int getInt (int column) const            { return toInt (getInt64 (column)); }
    bool isNull (int column) const           { return sqlite3_column_type (statement, column) == SQLITE_NULL; }

    juce::String getText (int column) const
    {
        const auto* text = reinterpret_cast<const char*> (sqlite3_column_text (statement, column));
        const auto numBytes = sqlite3_column_bytes (statement, column);
        return text != nullptr ? juce::String::fromUTF8 (text, numBytes) : juce::String();
    }

    void getBlob (int column, juce::MemoryBlock& block) const
    {
        const auto* data = sqlite3_column_blob (statement, column);
        const auto numBytes = sqlite3_column_bytes (statement, column);
        block.reset();

        if (data != nullptr && numBytes > 0)
            block.append (data, static_cast<size_t> (numBytes));
    }

private:
    sqlite3_stmt* statement = nullptr;
    bool bindFailed = false, finished = false, error = false;

    JUCE_DECLARE_NON_COPYABLE (Statement)
};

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
        const juce::ScopedLock sl (transactionLock());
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

//==============================================================================
PresetManager::PresetManager (const juce::String& nameOfProduct, int numSlotsPerBank, const juce::File& file)
    : productName (nameOfProduct),
      slotsPerBank (juce::jmax (0, numSlotsPerBank)),
      databaseFile (file)
{
}

PresetManager::~PresetManager()
{
    contentConverters.clear();
    // Destructors are noexcept: a listener that throws here ends the program.
    close();
    allowConditionEvaluator.reset();
    documentConverter.reset();
}

juce::String PresetManager::quoteSql (const juce::String& text)
{
    return "'" + text.replace ("'", "''") + "'";
}

bool PresetManager::hasColumn (sqlite3* connection, const juce::String& table, const juce::String& column)
{
    // Only called with the schema's own names: identifiers cannot be bound.
    return Statement (connection, "SELECT " + column + " FROM " + table).isValid();
}

bool PresetManager::execute (const char* sql)
{
    return db != nullptr && sqlite3_exec (db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

//==============================================================================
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

            if (index < 0 || index >= slotsPerBank || seen[static_cast<size_t> (index)])
            {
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

    Statement rows (db, "SELECT presetid, presetindex, bankid FROM presets ORDER BY bankid, presetindex, presetid");
    juce::int64 currentBank = 0;
    int expected = 0;
    bool first = true;

    while (rows.next())
    {
        const auto bankId = rows.getInt64 (2);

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

        bankOrder.ensureStorageAllocated (toInt (juce::jlimit<juce::int64> (0, 100000, count.getInt64 (0))));
    }

    std::vector<std::pair<juce::int64, int>> misplacedBanks;

    {
        Statement banks (db, "SELECT bankid, bankindex, name, created_with_version_code, allow_condition "
                             "FROM banks ORDER BY bankindex, bankid");

        while (banks.next())
        {
            const auto bankId = banks.getInt64 (0);
            const auto position = bankOrder.size();
            int numSlots = slotsPerBank;

            if (slotsPerBank <= 0)
            {
                Statement count (db, "SELECT COUNT(1) FROM presets WHERE bankid = ?1");
                count.bind (1, bankId);

                if (! count.next())
                    break;

                numSlots = toInt (count.getInt64 (0));
            }

            if (banks.getInt64 (1) != position && writable)
                misplacedBanks.emplace_back (bankId, position);

            BankRecord record;
            record.name = banks.getText (2);
            record.createdWithVersionCode = banks.getInt (3);
            record.allowCondition = banks.getText (4);
            record.allowed = true;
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

            if (bank == banksById.end() || slot < 0 || slot >= bank->second.presetIds.size())
                continue;

            PresetRecord record;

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

int PresetManager::readUserVersion()
{
    const ChangeScope scope (*this);
    Statement pragma (db, "PRAGMA user_version;");
    int version = -1;

    while (pragma.next())
        version = pragma.getInt (0);

    return pragma.failed() ? -1 : version;
}

bool PresetManager::writeUserVersion (int version)
{
    const ChangeScope scope (*this);
    // A PRAGMA takes no bound values; the text is only ever a decimal number.
    const auto sql = "PRAGMA user_version = " + juce::String (version);
    return execute (sql.toRawUTF8());
}

int PresetManager::getUserVersion()
{
    const ChangeScope scope (*this);

    if (db == nullptr)
        return -1;

    if (userVersion == -1)
        userVersion = readUserVersion();

    return userVersion;
}

int PresetManager::updateFromFactory (PresetManager& factory, int versionCode, bool notify)
{
    const ChangeScope scope (*this);

    if (! isOpenAndWritable() || ! factory.isOpen())
        return -1;

    if (userVersion == -1)
        userVersion = readUserVersion();

    if (userVersion < 0 || versionCode <= 0)
        return -1;

    if (userVersion >= versionCode)
        return 0;

    int copied = 0;

    for (int i = 0; i < factory.getNumBanks(); ++i)
    {
        if (factory.getBankVersionCode (i) <= userVersion)
            continue;

        auto document = parseBankXml (factory.exportBankXml (factory.getBankId (i), false),
                                      factory.getBankName (i), notify);

        // A factory bank that is not a valid document never will be: skip it.
        // A bank that could not be written is tried again next time, so the
        // version must not move past it.
        if (! document.valid)
            continue;

        if (! writeBank (-1, document, notify))
            return -1;

        ++copied;
    }

    if (! writeUserVersion (versionCode))
        return -1;

    userVersion = versionCode;
    return copied;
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

//==============================================================================
bool PresetManager::performChange (const std::function<bool()>& statements, bool reloadAfter)
{
    {
        _ScopedTransaction transaction (db);

        if (! (transaction.isActive() && statements() && transaction.commit()))
            return false;
    }

    return ! reloadAfter || reload();
}

void PresetManager::announce (const char* code, std::initializer_list<int> indices, std::function<void (Listener&)> call)
{
    jassert (changeDepth > 0);
    Notification notification;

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

    for (int i = snapshot.size(); --i >= 0;)
    {
        auto* listener = snapshot.getUnchecked (i);
        bool stillListening;

        {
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

void PresetManager::addListener (Listener* listener)
{
    const ChangeScope scope (*this);

    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void PresetManager::removeListener (Listener* listener)
{
    const ChangeScope scope (*this);
    listeners.removeAllInstancesOf (listener);
}

void PresetManager::setDocumentConverter (std::unique_ptr<DocumentConverter> converter)
{
    const ChangeScope scope (*this);
    documentConverter = std::move (converter);
}

juce::String PresetManager::getExtraFilePattern (bool forBanks) const
{
    const juce::ScopedReadLock sl (lock);
    return documentConverter != nullptr ? documentConverter->getExtraFilePattern (forBanks) : juce::String();
}

void PresetManager::addContentConverter (const juce::String& otherProductName, std::unique_ptr<ContentConverter> converter)
{
    const ChangeScope scope (*this);
    contentConverters[otherProductName] = std::move (converter);
}

void PresetManager::setAllowConditionEvaluator (std::unique_ptr<AllowConditionEvaluator> evaluator)
{
    const ChangeScope scope (*this);
    allowConditionEvaluator = std::move (evaluator);
}

bool PresetManager::evaluateAllowConditions (bool notify)
{
    const ChangeScope scope (*this);
    bool changed = false;

    for (auto& entry : banksById)
    {
        auto& record = entry.second;
        const bool allowed = allowConditionEvaluator == nullptr
                                || allowConditionEvaluator->isAllowed (record.allowCondition);

        if (allowed != record.allowed)
        {
            record.allowed = allowed;
            changed = true;
        }
    }

    if (changed && notify)
        announce (nullptr, {}, [this] (Listener& l) { l.allowConditionsChanged (this); });

    return changed;
}

//==============================================================================
bool PresetManager::insertBank (int index, const juce::String& name, const juce::String& allowCondition, bool notify)
{
    const ChangeScope scope (*this);

    if (! isOpenAndWritable())
        return false;

    const auto numBanks = bankOrder.size();
    const auto at = index < 0 ? numBanks : juce::jmin (index, numBanks);

    const bool done = performChange ([&]
    {
        if (! shiftBankIndices (true, at, true, -1, false))
            return false;

        const auto bankId = insertBankRow (at, name, currentVersionCode, allowCondition);

        if (bankId <= 0)
            return false;

        for (int slot = 0; slot < slotsPerBank; ++slot)
            if (insertPresetRow (bankId, slot, {}, 0, 0) <= 0)
                return false;

        return true;
    });

    if (done && notify)
    {
        announce ("pm_bi", { at }, [this, at] (Listener& l) { l.bankInserted (this, at); });
    }

    return done;
}

bool PresetManager::writeBank (int index, const BankDocument& document, bool notify)
{
    const ChangeScope scope (*this);

    if (! isOpenAndWritable())
        return false;

    const auto numBanks = bankOrder.size();
    const auto at = index < 0 ? numBanks : juce::jmin (index, numBanks);

    const bool done = performChange ([&]
    {
        if (! shiftBankIndices (true, at, true, -1, false))
            return false;

        const auto bankId = insertBankRow (at, document.name, document.createdWithVersionCode, document.allowCondition);

        if (bankId <= 0)
            return false;

        int nextSlot = 0;

        const auto fillEmptyUpTo = [&] (int end)
        {
            for (; nextSlot < end; ++nextSlot)
                if (insertPresetRow (bankId, nextSlot, {}, 0, 0) <= 0)
                    return false;

            return true;
        };

        for (const auto& [slot, preset] : document.presets)
        {
            if (slot < nextSlot || (slotsPerBank > 0 && slot >= slotsPerBank) || ! fillEmptyUpTo (slot))
                return false;

            const auto contentId = insertContentRow (preset.content);

            if (contentId <= 0 || insertPresetRow (bankId, slot, preset.name, preset.flag, contentId) <= 0)
                return false;

            nextSlot = slot + 1;
        }

        return fillEmptyUpTo (slotsPerBank);
    });

    if (done && notify)
    {
        announce ("pm_bi", { at }, [this, at] (Listener& l) { l.bankInserted (this, at); });
    }

    return done;
}

bool PresetManager::importBank (int index, std::unique_ptr<juce::XmlElement> bank, const juce::String& context, bool notify)
{
    const ChangeScope scope (*this);
    const auto document = parseBankXml (std::move (bank), context, notify);
    return document.valid && writeBank (index, document, notify);
}

bool PresetManager::deleteBank (int bank, bool notify)
{
    const ChangeScope scope (*this);
    const auto* record = bankAt (bank);

    if (! isOpenAndWritable() || record == nullptr)
        return false;

    const auto bankId = bankOrder.getUnchecked (bank);

    const bool done = performChange ([&]
    {
        for (auto presetId : record->presetIds)
        {
            const auto preset = presetsById.find (presetId);

            if (preset != presetsById.end() && preset->second.contentId != 0
                 && ! deleteContentRow (preset->second.contentId))
                return false;
        }

        return deletePresetRowsOfBank (bankId)
            && deleteBankRow (bankId)
            && shiftBankIndices (false, bank, false, -1, false);
    });

    if (done && notify)
    {
        announce ("pm_bd", { bank }, [this, bank] (Listener& l) { l.bankDeleted (this, bank); });
    }

    return done;
}

bool PresetManager::moveBank (int fromBank, int toBank, bool notify)
{
    const ChangeScope scope (*this);

    if (! isOpenAndWritable() || fromBank == toBank || bankAt (fromBank) == nullptr || bankAt (toBank) == nullptr)
        return false;

    const auto bankId = bankOrder.getUnchecked (fromBank);

    const bool done = performChange ([&]
    {
        const bool shifted = fromBank < toBank ? shiftBankIndices (false, fromBank, false, toBank, true)
                                               : shiftBankIndices (true, toBank, true, fromBank, false);
        return shifted && updateBankIndexRow (bankId, toBank);
    });

    if (done && notify)
    {
        announce ("pm_bm", { fromBank, toBank }, [this, fromBank, toBank] (Listener& l) { l.bankMoved (this, fromBank, toBank); });
    }

    return done;
}

bool PresetManager::renameBank (int bank, const juce::String& name, bool notify)
{
    const ChangeScope scope (*this);
    const auto* record = bankAt (bank);

    if (! isOpenAndWritable() || record == nullptr)
        return false;

    if (record->name == name)
        return true;

    const auto bankId = bankOrder.getUnchecked (bank);
    const bool done = performChange ([&] { return updateBankNameRow (bankId, name); });

    if (done && notify)
    {
        announce ("pm_bh", { bank }, [this, bank] (Listener& l) { l.bankChanged (this, bank); });
    }

    return done;
}

bool PresetManager::insertPreset (int bank, int slot, const juce::String& name, int flag,
                                  const juce::MemoryBlock* content, bool reloadAfter, bool notify)
{
    const ChangeScope scope (*this);
    const auto* record = bankAt (bank);

    if (! isOpenAndWritable() || record == nullptr)
        return false;

    const auto bankId = bankOrder.getUnchecked (bank);
    const auto numSlots = record->presetIds.size();
    const auto at = slot < 0 ? numSlots : juce::jmin (slot, numSlots);

    const bool done = performChange ([&]
    {
        if (! shiftPresetIndices (true, bankId, at, true, -1, false))
            return false;

        juce::int64 contentId = 0;

        if (content != nullptr && (contentId = insertContentRow (*content)) <= 0)
            return false;

        return insertPresetRow (bankId, at, name, flag, contentId) > 0;
    }, reloadAfter);

    if (done && notify)
    {
        announce ("pm_pi", { bank, at }, [this, bank, at] (Listener& l) { l.presetInserted (this, bank, at); });
    }

    return done;
}

bool PresetManager::insertEmptyPreset (int bank, int slot, bool notify)
{
    if (slotsPerBank > 0)
        return false;

    return insertPreset (bank, slot, {}, 0, nullptr, true, notify);
}

bool PresetManager::replacePreset (int bank, int slot, const juce::String& name, int flag,
                                   const juce::MemoryBlock* content, bool reloadAfter, bool notify)
{
    const ChangeScope scope (*this);
    const auto* preset = presetAt (bank, slot);

    if (! isOpenAndWritable() || preset == nullptr)
        return false;

    const auto presetId = presetIdAt (bank, slot);
    const auto oldContentId = preset->contentId;

    const bool done = performChange ([&]
    {
        if (oldContentId != 0 && ! deleteContentRow (oldContentId))
            return false;

        if (content == nullptr)
            return updatePresetNameRow (presetId, {})
                && updatePresetFlagRow (presetId, 0)
                && updatePresetContentRow (presetId, -1);

        const auto contentId = insertContentRow (*content);

        return contentId > 0
            && updatePresetContentRow (presetId, contentId)
            && updatePresetNameRow (presetId, name)
            && updatePresetFlagRow (presetId, flag);
    }, reloadAfter);

    if (done && notify)
        announcePresetChanged (bank, slot);

    return done;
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
    const ChangeScope scope (*this);
    const auto document = parsePresetXml (std::move (preset), context);
    return document.valid && writePreset (insert, bank, slot, document, notify);
}

bool PresetManager::deletePreset (int bank, int slot, bool reloadAfter, bool notify)
{
    const ChangeScope scope (*this);
    const auto* preset = presetAt (bank, slot);

    if (! isOpenAndWritable() || preset == nullptr)
        return false;

    const auto bankId = bankOrder.getUnchecked (bank);
    const auto presetId = presetIdAt (bank, slot);
    const auto contentId = preset->contentId;

    const bool done = performChange ([&]
    {
        return (contentId == 0 || deleteContentRow (contentId))
            && deletePresetRow (presetId)
            && shiftPresetIndices (false, bankId, slot, false, -1, false);
    }, reloadAfter);

    if (done && notify)
    {
        announce ("pm_pd", { bank, slot }, [this, bank, slot] (Listener& l) { l.presetDeleted (this, bank, slot); });
    }

    return done;
}

bool PresetManager::removePreset (int bank, int slot, bool notify)
{
    if (slotsPerBank > 0)
        return false;

    return deletePreset (bank, slot, true, notify);
}

bool PresetManager::clearPreset (int bank, int slot, bool notify)
{
    const ChangeScope scope (*this);
    const auto* preset = presetAt (bank, slot);

    if (! isOpenAndWritable() || preset == nullptr)
        return false;

    if (preset->contentId == 0)
        return true;

    const auto presetId = presetIdAt (bank, slot);
    const auto oldContentId = preset->contentId;

    const bool done = performChange ([&]
    {
        return updatePresetNameRow (presetId, {})
            && updatePresetFlagRow (presetId, 0)
            && updatePresetContentRow (presetId, -1)
            && deleteContentRow (oldContentId);
    });

    if (done && notify)
        announcePresetChanged (bank, slot);

    return done;
}

bool PresetManager::movePreset (int bank, int fromSlot, int toSlot, bool notify)
{
    const ChangeScope scope (*this);

    if (! isOpenAndWritable() || fromSlot == toSlot
         || presetAt (bank, fromSlot) == nullptr || presetAt (bank, toSlot) == nullptr)
        return false;

    const auto bankId = bankOrder.getUnchecked (bank);
    const auto presetId = presetIdAt (bank, fromSlot);

    const bool done = performChange ([&]
    {
        const bool shifted = fromSlot < toSlot ? shiftPresetIndices (false, bankId, fromSlot, false, toSlot, true)
                                               : shiftPresetIndices (true, bankId, toSlot, true, fromSlot, false);
        return shifted && updatePresetIndexRow (presetId, toSlot);
    });

    if (done && notify)
    {
        announce ("pm_pm", { bank, fromSlot, toSlot }, [this, bank, fromSlot, toSlot] (Listener& l) { l.presetMoved (this, bank, fromSlot, toSlot); });
    }

    return done;
}

bool PresetManager::setPresetFlag (int bank, int slot, int flag, bool notify)
{
    const ChangeScope scope (*this);
    const auto* preset = presetAt (bank, slot);

    if (! isOpenAndWritable() || preset == nullptr || preset->contentId == 0)
        return false;

    if (preset->flag == flag)
        return true;

    const auto presetId = presetIdAt (bank, slot);
    const bool done = performChange ([&] { return updatePresetFlagRow (presetId, flag); });

    if (done && notify)
        announcePresetChanged (bank, slot);

    return done;
}

bool PresetManager::setPresetContent (int bank, int slot, const juce::MemoryBlock& content, bool notify)
{
    const ChangeScope scope (*this);
    const auto* preset = presetAt (bank, slot);

    if (! isOpenAndWritable() || preset == nullptr)
        return false;

    const auto presetId = presetIdAt (bank, slot);
    const auto oldContentId = preset->contentId;

    const bool done = performChange ([&]
    {
        const auto contentId = insertContentRow (content);

        return contentId > 0
            && updatePresetContentRow (presetId, contentId)
            && (oldContentId == 0 || deleteContentRow (oldContentId));
    });

    if (done && notify)
        announcePresetChanged (bank, slot);

    return done;
}

bool PresetManager::renamePreset (int bank, int slot, const juce::String& name, bool notify)
{
    const ChangeScope scope (*this);
    const auto* preset = presetAt (bank, slot);

    if (! isOpenAndWritable() || preset == nullptr || preset->contentId == 0)
        return false;

    if (preset->name == name)
        return true;

    const auto presetId = presetIdAt (bank, slot);
    const bool done = performChange ([&] { return updatePresetNameRow (presetId, name); });

    if (done && notify)
        announcePresetChanged (bank, slot);

    return done;
}

//==============================================================================
// Row layer. Every statement checks its result; an insert answers its row id
// only when this very insert succeeded, else 0. Names are stored cleaned of
// control characters and broken UTF-8, so every document made from them is
// well-formed, wherever they came from.

juce::int64 PresetManager::insertBankRow (int bankIndex, const juce::String& name, int versionCode, const juce::String& allowCondition)
{
    const ChangeScope scope (*this);
    Statement insert (db, "INSERT INTO banks (bankindex, name, created_with_version_code, allow_condition) VALUES (?1, ?2, ?3, ?4)");
    insert.bind (1, bankIndex).bind (2, cleanNameText (name)).bind (3, versionCode).bind (4, allowCondition);
    return insert.run() ? sqlite3_last_insert_rowid (db) : 0;
}

bool PresetManager::deleteBankRow (juce::int64 bankId)
{
    const ChangeScope scope (*this);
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
    const auto sql = juce::String ("UPDATE banks SET ")
                   + (up ? "bankindex = bankindex + 1" : "bankindex = bankindex - 1")
                   + " WHERE 1 " + indexBounds ("bankindex", from, fromInclusive, to, toInclusive);

    Statement shift (db, sql);

    if (from >= 0)
        shift.bind (1, from);

    if (to >= 0)
        shift.bind (2, to);

    return shift.run();
}

juce::int64 PresetManager::insertPresetRow (juce::int64 bankId, int slot, const juce::String& name, int flag, juce::int64 contentId)
{
    const ChangeScope scope (*this);
    Statement insert (db, "INSERT INTO presets (bankid, presetindex, name, flag, contentid) VALUES (?1, ?2, ?3, ?4, ?5)");
    insert.bind (1, bankId).bind (2, slot).bind (3, cleanNameText (name)).bind (4, flag);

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

    if (contentId == -1)
        update.bindNull (1);
    else
        update.bind (1, contentId);

    return update.bind (2, presetId).run();
}

bool PresetManager::shiftPresetIndices (bool up, juce::int64 bankId, int from, bool fromInclusive, int to, bool toInclusive)
{
    const ChangeScope scope (*this);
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
    const juce::ScopedReadLock sl (lock);
    const auto preset = presetsById.find (presetId);

    if (db == nullptr || preset == presetsById.end() || preset->second.contentId == 0)
        return false;

    Statement select (db, "SELECT content FROM presetcontents WHERE contentid = ?1");
    select.bind (1, preset->second.contentId);

    if (! select.next())
        return false;

    select.getBlob (0, content);
    return true;
}

//==============================================================================
std::unique_ptr<juce::XmlElement> PresetManager::createPresetXml (const PresetDocument& preset, bool inlineContent)
{
    auto element = std::make_unique<juce::XmlElement> ("preset");
    element->setAttribute ("manager_format_version", 1);
    // Names stored by older builds may hold control characters, which no XML document may carry.
    element->setAttribute ("name", cleanNameText (preset.name));
    element->setAttribute ("flag", preset.flag);
    element->setAttribute ("product_name", preset.productName);

    if (inlineContent)
    {
        const auto size = static_cast<int> (juce::jmin (preset.content.getSize(), static_cast<size_t> (std::numeric_limits<int>::max())));

        if (auto state = getXmlFromBinarySafely (preset.content.getData(), size))
        {
            element->addChildElement (state.release());
            return element;
        }
    }

    element->setAttribute ("content", Base64::encode (preset.content));
    return element;
}

std::unique_ptr<juce::XmlElement> PresetManager::exportPresetXmlById (juce::int64 presetId, bool inlineContent) const
{
    const juce::ScopedReadLock sl (lock);
    const auto found = presetsById.find (presetId);

    if (db == nullptr || found == presetsById.end() || found->second.contentId == 0)
        return nullptr;

    PresetDocument document;
    document.name = found->second.name;
    document.flag = found->second.flag;
    document.productName = productName;

    // An unreadable content is no preset: exporting it empty would lose it quietly.
    if (! readContentRow (presetId, document.content))
        return nullptr;

    return createPresetXml (document, inlineContent);
}

std::unique_ptr<juce::XmlElement> PresetManager::exportPresetXml (int bank, int slot, bool inlineContent) const
{
    const juce::ScopedReadLock sl (lock);
    return exportPresetXmlById (presetIdAt (bank, slot), inlineContent);
}

std::unique_ptr<juce::XmlElement> PresetManager::exportBankXml (juce::int64 bankId, bool inlineContent) const
{
    const juce::ScopedReadLock sl (lock);
    const auto found = banksById.find (bankId);

    if (db == nullptr || found == banksById.end())
        return nullptr;

    const auto& record = found->second;
    auto element = std::make_unique<juce::XmlElement> ("bank");
    element->setAttribute ("manager_format_version", 1);
    element->setAttribute ("name", cleanNameText (record.name));
    element->setAttribute ("product_name", productName);
    element->setAttribute ("created_with", record.createdWithVersionCode);
    element->setAttribute ("allow_condition", record.allowCondition);

    for (int slot = 0; slot < record.presetIds.size(); ++slot)
    {
        if (auto preset = exportPresetXmlById (record.presetIds.getUnchecked (slot), inlineContent))
        {
            preset->setAttribute ("index", slot);
            element->addChildElement (preset.release());
        }
    }

    return element;
}

bool PresetManager::convertForeignContent (juce::XmlElement& preset) const
{
    const auto converter = contentConverters.find (preset.getStringAttribute ("product_name"));

    if (converter == contentConverters.end() || converter->second == nullptr)
        return false;

    juce::MemoryBlock content;

    if (! Base64::decode (preset.getStringAttribute ("content"), content)
         || ! converter->second->convert (content))
        return false;

    preset.setAttribute ("content", Base64::encode (content));
    preset.setAttribute ("product_name", productName);
    return true;
}

std::unique_ptr<juce::XmlElement> PresetManager::checkPresetXml (std::unique_ptr<juce::XmlElement> preset, const juce::String& context)
{
    const juce::ScopedReadLock sl (lock);

    if (preset == nullptr)
        return nullptr;

    if (documentConverter != nullptr
         && ! preset->hasAttribute ("manager_format_version")
         && documentConverter->convertsPreset (*preset, context))
    {
        preset = documentConverter->convertPreset (std::move (preset), context);

        if (preset == nullptr)
            return nullptr;
    }

    if (! isDocumentFormatSupported (*preset)
         || ! preset->hasTagName ("preset")
         || ! preset->hasAttribute ("name")
         || ! preset->hasAttribute ("flag")
         || ! preset->hasAttribute ("product_name"))
        return nullptr;

    if (preset->getStringAttribute ("product_name") != productName && ! convertForeignContent (*preset))
        return nullptr;

    return preset;
}

std::unique_ptr<juce::XmlElement> PresetManager::checkBankXml (std::unique_ptr<juce::XmlElement> bank, const juce::String& context, bool flag)
{
    const juce::ScopedReadLock sl (lock);

    if (bank == nullptr)
        return nullptr;

    if (documentConverter != nullptr
         && ! bank->hasAttribute ("manager_format_version")
         && documentConverter->convertsBank (*bank, context, flag))
    {
        bank = documentConverter->convertBank (std::move (bank), context, flag);

        if (bank == nullptr)
            return nullptr;
    }

    if (! isDocumentFormatSupported (*bank)
         || ! bank->hasTagName ("bank")
         || ! bank->hasAttribute ("name")
         || ! bank->hasAttribute ("product_name"))
        return nullptr;

    if (bank->getStringAttribute ("product_name") != productName)
    {
        if (contentConverters.find (bank->getStringAttribute ("product_name")) == contentConverters.end())
            return nullptr;

        for (auto* preset : bank->getChildWithTagNameIterator ("preset"))
        {
            if (preset->getStringAttribute ("product_name") != productName && ! convertForeignContent (*preset))
                return nullptr;
        }

        bank->setAttribute ("product_name", productName);
    }

    return bank;
}

PresetManager::PresetDocument PresetManager::parsePresetXml (std::unique_ptr<juce::XmlElement> preset, const juce::String& context)
{
    PresetDocument document;
    preset = checkPresetXml (std::move (preset), context);

    if (preset == nullptr)
        return document;

    document.name = preset->getStringAttribute ("name");
    document.flag = toInt (readDecimal (preset->getStringAttribute ("flag")));
    document.productName = preset->getStringAttribute ("product_name");

    if (document.productName != productName)
        return document;

    if (preset->hasAttribute ("content"))
    {
        // Text that is not Base64 is a damaged document, not an empty preset.
        if (! Base64::decode (preset->getStringAttribute ("content"), document.content))
            return document;
    }
    else
    {
        juce::XmlElement* state = nullptr;

        for (auto* child : preset->getChildIterator())
            if (state == nullptr && ! child->isTextElement())
                state = child;

        if (state != nullptr)
        {
            // Text beside the state's elements means nothing to a state, and
            // the binary form's writer cannot write it.
            juce::XmlElement copy (*state);
            removeTextElements (copy);
            juce::AudioProcessor::copyXmlToBinary (copy, document.content);
        }
    }

    document.valid = true;
    return document;
}

PresetManager::BankDocument PresetManager::parseBankXml (std::unique_ptr<juce::XmlElement> bank, const juce::String& context, bool flag)
{
    BankDocument document;
    bank = checkBankXml (std::move (bank), context, flag);

    if (bank == nullptr)
        return document;

    document.name = bank->getStringAttribute ("name");
    document.createdWithVersionCode = bank->hasAttribute ("created_with")
                                        ? toInt (readDecimal (bank->getStringAttribute ("created_with")))
                                        : currentVersionCode;
    document.allowCondition = bank->getStringAttribute ("allow_condition");
    document.productName = bank->getStringAttribute ("product_name");

    if (document.productName != productName)
        return document;

    const auto slotLimit = static_cast<juce::int64> (bank->getNumChildElements()) + maxEmptySlotsOfBankDocument;

    while (auto* child = bank->getChildByName ("preset"))
    {
        std::unique_ptr<juce::XmlElement> preset (child);
        bank->removeChildElement (child, false);

        if (! preset->hasAttribute ("index"))
            continue;

        const auto index = readDecimal (preset->getStringAttribute ("index"));

        // A slot that far out is no bank this program wrote; filling the gap
        // would write millions of rows.
        if (slotsPerBank <= 0 && index >= slotLimit)
            return {};

        // Damaged content makes the whole bank suspect: refuse it rather
        // than import the presets around the hole.
        if (preset->hasAttribute ("content"))
        {
            juce::MemoryBlock probe;

            if (! Base64::decode (preset->getStringAttribute ("content"), probe))
                return {};
        }

        if (index < 0
             || (slotsPerBank > 0 && index >= slotsPerBank)
             || document.presets.count (static_cast<int> (index)) != 0)
            continue;

        auto parsed = parsePresetXml (std::move (preset), context);

        if (parsed.valid)
            document.presets[static_cast<int> (index)] = std::move (parsed);
    }

    document.valid = true;
    return document;
}

} // namespace zt
