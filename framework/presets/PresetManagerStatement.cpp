// The prepared statement's preparing, binding, stepping and reading.

#include "framework/presets/PresetManagerStatement.h"

#include "framework/presets/PresetManagerSqlite.h"

#include <limits>

namespace zt
{

using namespace presetdb;

// Wraps one sqlite3_stmt from preparing to finalising and keeps errors until the end instead of
// reporting each one. A failed prepare leaves a null statement and a failed bind sets bindFailed;
// either makes isValid false, so run and next refuse to step. Values are bound first, then run is
// used for changes or next for rows. The column getters are meant for the time after next has
// answered true.
PresetManager::Statement::Statement (sqlite3* connection, const char* sql)
{
    // The -1 tells SQLite to read the SQL up to its terminating zero.
    if (connection == nullptr
         || sqlite3_prepare_v2 (connection, sql, -1, &statement, nullptr) != SQLITE_OK)
    {
        sqlite3_finalize (statement);
        statement = nullptr;
    }
}

// The UTF-8 pointer belongs to sql, which outlives the delegated call; the prepared statement
// doesn't need the text afterwards.
PresetManager::Statement::Statement (sqlite3* connection, const juce::String& sql)
    : Statement (connection, sql.toRawUTF8())
{
}

PresetManager::Statement::~Statement()
{
    sqlite3_finalize (statement);
}

PresetManager::Statement& PresetManager::Statement::bind (int index, juce::int64 value)
{
    // The |= keeps an earlier failure through later successful binds, so a chain of binds needs
    // checking only once.
    if (statement != nullptr)
        bindFailed |= sqlite3_bind_int64 (statement, index, value) != SQLITE_OK;

    return *this;
}

PresetManager::Statement& PresetManager::Statement::bind (int index, const juce::String& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary such as the result of
    // cleanNameText may be gone before the step.
    if (statement != nullptr)
        bindFailed |= sqlite3_bind_text (statement, index, text.toRawUTF8(),
                                         static_cast<int> (text.getNumBytesAsUTF8()),
                                         SQLITE_TRANSIENT) != SQLITE_OK;

    return *this;
}

PresetManager::Statement& PresetManager::Statement::bindNull (int index)
{
    if (statement != nullptr)
        bindFailed |= sqlite3_bind_null (statement, index) != SQLITE_OK;

    return *this;
}

PresetManager::Statement& PresetManager::Statement::bindBlob (int index, const juce::MemoryBlock& block)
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

bool PresetManager::Statement::run()
{
    // Only SQLITE_DONE counts, so a statement that yields a row gives false here.
    return isValid() && sqlite3_step (statement) == SQLITE_DONE;
}

bool PresetManager::Statement::next()
{
    // Stepping again after the end would run the query afresh, so finished makes every later call
    // answer false.
    if (! isValid() || finished)
        return false;

    const auto result = sqlite3_step (statement);

    if (result == SQLITE_ROW)
        return true;

    finished = true;
    // The end of the rows and an error both return false; this is what lets failed tell them
    // apart.
    error = result != SQLITE_DONE;
    return false;
}

int PresetManager::Statement::getInt (int column) const
{
    // Values beyond the int range are clamped: 3000000000 becomes 2147483647.
    return toInt (getInt64 (column));
}

juce::String PresetManager::Statement::getText (int column) const
{
    const auto* text = reinterpret_cast<const char*> (sqlite3_column_text (statement, column));
    // Asked after the text, so that the count is for the UTF-8 form just fetched.
    const auto numBytes = sqlite3_column_bytes (statement, column);
    return text != nullptr ? juce::String::fromUTF8 (text, numBytes) : juce::String();
}

void PresetManager::Statement::getBlob (int column, juce::MemoryBlock& block) const
{
    const auto* data = sqlite3_column_blob (statement, column);
    const auto numBytes = sqlite3_column_bytes (statement, column);
    block.reset();

    // SQLite gives a null pointer for NULL and for an empty blob, so both leave the block empty.
    if (data != nullptr && numBytes > 0)
        block.append (data, static_cast<size_t> (numBytes));
}

} // namespace zt
