#pragma once

// A user preset database of the product's shape in the scratch folder, for
// the preset and bank document targets.
#include "framework/presets/PresetManager.h"
#include "framework/util/SafeXml.h"
#include "framework_ui/PluginPresetManagerComponent.h"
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
/** Whether a document exported again after its import is the first export,
    but for the text beside a state's elements, which an import drops. */
inline bool isSameExport (const juce::XmlElement& first, const juce::XmlElement* again)
{
    juce::XmlElement withoutText (first);
    zt::removeTextElements (withoutText);
    return again != nullptr && again->isEquivalentTo (&withoutText, false);
}

/** Reads the input as the preset panel reads a pasted or dropped document
    and imports it: a refused document leaves the database as it was, an
    accepted one goes on to the checks given. */
template <typename Import, typename CheckAccepted>
void checkImport (const uint8_t* data, size_t size, Import&& import, CheckAccepted&& checkAccepted)
{
    auto& manager = presetDatabase();
    auto document = zt::PluginPresetManagerComponent::readDocument (textOf (data, size));

    if (document == nullptr)
        return;

    const auto before = databaseTextOf (manager);

    if (import (manager, std::move (document)))
        checkAccepted (manager, before);
    else
        check (databaseTextOf (manager) == before, "a refused document changed the database");
}
} // namespace qs::fuzz
