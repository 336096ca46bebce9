#pragma once

// A user preset database of the product's shape in the scratch folder, for
// the preset and bank document targets.
#include "framework/presets/PresetManager.h"
#include "tests/fuzz/FuzzSupport.h"

namespace qs::fuzz
{
inline zt::PresetManager& presetDatabase()
{
    struct Database
    {
        Database()
        {
            startDependency();
            zt::PresetManager::createDatabase (file);
            check (manager.open (true, false), "the preset database did not open");
            check (manager.insertBank (0, "Fuzz", {}, false), "the first bank was not made");
        }

        const juce::File file = scratchFolder().getChildFile ("presets.db");
        zt::PresetManager manager { "Qor Sorvalen", 128, file };
    };

    static auto* database = new Database();
    return database->manager;
}

/** Every bank of the database as its document, to tell whether anything changed. */
inline juce::String databaseTextOf (const zt::PresetManager& manager)
{
    juce::String text;

    for (int bank = 0; bank < manager.getNumBanks(); ++bank)
        if (auto xml = manager.exportBankXml (manager.getBankId (bank), true))
            text << xml->toString() << "\n";

    return text;
}
} // namespace qs::fuzz
