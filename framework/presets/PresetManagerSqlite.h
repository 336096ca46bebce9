// What SQLite answers, read as the preset manager's values; shared by the
// files that make up PresetManager.

#pragma once

#include "framework/presets/PresetManager.h"

#include <sqlite3.h>

#include <limits>

namespace zt::presetdb
{

inline PresetManager::FileCondition conditionOf (int resultCode)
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

// Column values arrive as 64-bit integers: out-of-range ones are clamped.
inline int toInt (juce::int64 value)
{
    return static_cast<int> (juce::jlimit<juce::int64> (std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max(),
                                                         value));
}

} // namespace zt::presetdb
