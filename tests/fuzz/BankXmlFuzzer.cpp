// A bank document (a ".kfb" file or clipboard text) imported as a new bank of
// the user database.
#include "tests/fuzz/PresetDatabaseFuzzSupport.h"

// Hands checkImport two callbacks: one imports the document, the other puts an imported bank
// through export, import and export again, then removes both banks.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace qs::fuzz;

    checkImport (data, size,
                 [] (zt::PresetManager& manager, std::unique_ptr<juce::XmlElement> document)
                 {
                     // The current bank count is the index just past the last bank, so the new
                     // bank is appended.
                     return manager.importBank (manager.getNumBanks(), std::move (document), "fuzz", false);
                 },
                 [] (zt::PresetManager& manager, const juce::String& before)
                 {
                     // Relies on the import having appended: with 2 banks now, the new one is at 1
                     // and its copy goes to 2.
                     const int added = manager.getNumBanks() - 1;
                     auto exported = manager.exportBankXml (manager.getBankId (added), true);
                     check (exported != nullptr, "an imported bank does not export");
                     // Imports a copy, because importBank takes ownership and the first export is
                     // still needed for the comparison.
                     check (manager.importBank (added + 1, std::make_unique<juce::XmlElement> (*exported), "fuzz", false),
                            "an exported bank was refused");
                     auto again = manager.exportBankXml (manager.getBankId (added + 1), true);
                     check (isSameExport (*exported, again.get()), "an exported bank imported as another");

                     // The database stays as small as it began.
                     check (manager.deleteBank (added + 1, false) && manager.deleteBank (added, false),
                            "an imported bank cannot be deleted");
                     // Meaningful only once both banks are gone. The higher index was deleted
                     // first, so the lower one still named the right bank.
                     check (databaseTextOf (manager) == before, "deleting the imported banks left a change");
                 });
    return 0;
}
