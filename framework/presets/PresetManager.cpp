// The preset manager's life: making and ending one, the small helpers its
// parts share, and its listeners and hooks.

#include "framework/presets/PresetManager.h"

#include "framework/presets/PresetManagerStatement.h"
#include "framework/presets/PresetManagerScopes.h"

#include <sqlite3.h>

namespace zt
{

// Opens nothing: the file is touched only by later calls. A negative slot count is stored as 0, so
// -4 gives free slots just as 0 does.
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
    // The evaluator and the document converter are released only after close(), so both still
    // exist while it runs; the content converters are already gone by then.
    allowConditionEvaluator.reset();
    documentConverter.reset();
}

juce::String PresetManager::quoteSql (const juce::String& text)
{
    // Doubling each quote keeps it inside the literal: O'Neil becomes 'O''Neil'.
    return "'" + text.replace ("'", "''") + "'";
}

// The SELECT is only prepared, never stepped, so no row is read. Preparing fails for an unknown
// column, but also for an unknown table.
bool PresetManager::hasColumn (sqlite3* connection, const juce::String& table, const juce::String& column)
{
    // Only called with the schema's own names: identifiers cannot be bound.
    return Statement (connection, "SELECT " + column + " FROM " + table).isValid();
}

bool PresetManager::execute (const char* sql)
{
    // The text may hold several statements; SQLite stops at the first that fails, and the earlier
    // ones stay done unless a transaction around them is rolled back.
    return db != nullptr && sqlite3_exec (db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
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
    // One converter per product name: a second one destroys the first. A null stays in the map as
    // an entry, so look-ups must check the pointer as well.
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
        // Without an evaluator each bank counts as allowed, so removing one and evaluating again
        // lifts earlier refusals.
        const bool allowed = allowConditionEvaluator == nullptr
                                || allowConditionEvaluator->isAllowed (record.allowCondition);

        if (allowed != record.allowed)
        {
            record.allowed = allowed;
            changed = true;
        }
    }

    // With notify off the flags still change and the answer is still true; the caller then has to
    // pass the news on.
    if (changed && notify)
        announce (nullptr, {}, [this] (Listener& l) { l.allowConditionsChanged (this); });

    return changed;
}

} // namespace zt
