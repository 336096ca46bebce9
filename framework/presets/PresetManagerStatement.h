// The preset manager's prepared SQLite statement: values bound, results read
// back as juce types, finalised when it goes out of scope.

#pragma once

#include "framework/presets/PresetManager.h"

#include <sqlite3.h>

namespace zt
{

/** One prepared statement; finalised when it goes out of scope. */
class PresetManager::Statement
{
public:
    Statement (sqlite3* connection, const char* sql);
    Statement (sqlite3* connection, const juce::String& sql);
    ~Statement();

    bool isValid() const noexcept       { return statement != nullptr && ! bindFailed; }

    Statement& bind (int index, juce::int64 value);
    Statement& bind (int index, const juce::String& text);
    Statement& bindNull (int index);
    Statement& bindBlob (int index, const juce::MemoryBlock& block);

    /** Steps a statement that returns no rows; true when it completed. */
    bool run();

    /** Steps to the next row; false at the end or on an error (see failed()). */
    bool next();

    /** True when the statement could not be prepared or a step failed. */
    bool failed() const noexcept        { return ! isValid() || error; }

    juce::int64 getInt64 (int column) const  { return sqlite3_column_int64 (statement, column); }
    int getInt (int column) const;
    bool isNull (int column) const           { return sqlite3_column_type (statement, column) == SQLITE_NULL; }

    juce::String getText (int column) const;
    void getBlob (int column, juce::MemoryBlock& block) const;

private:
    sqlite3_stmt* statement = nullptr;
    bool bindFailed = false, finished = false, error = false;

    JUCE_DECLARE_NON_COPYABLE (Statement)
};

} // namespace zt
