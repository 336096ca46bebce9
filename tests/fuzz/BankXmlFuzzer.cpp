// A bank document (a ".kfb" file or clipboard text) imported as a new bank of
// the user database.
#include "framework/util/SafeXml.h"
#include "tests/fuzz/PresetDatabaseFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace qs::fuzz;
    auto& manager = presetDatabase();
    auto document = zt::parseXmlSafely (textOf (data, size));

    if (document == nullptr)
        return 0;

    const auto before = databaseTextOf (manager);
    const int numBanks = manager.getNumBanks();

    if (! manager.importBank (numBanks, std::move (document), "fuzz", false))
    {
        check (databaseTextOf (manager) == before, "a refused bank changed the database");
        return 0;
    }

    check (manager.getNumBanks() == numBanks + 1, "an imported bank is not listed");
    auto exported = manager.exportBankXml (manager.getBankId (numBanks), true);
    check (exported != nullptr, "an imported bank does not export");
    check (manager.importBank (numBanks + 1, std::make_unique<juce::XmlElement> (*exported), "fuzz", false),
           "an exported bank was refused");
    auto again = manager.exportBankXml (manager.getBankId (numBanks + 1), true);
    check (again != nullptr && again->isEquivalentTo (exported.get(), false), "an exported bank imported as another");

    // The database stays as small as it began.
    check (manager.deleteBank (numBanks + 1, false) && manager.deleteBank (numBanks, false), "an imported bank cannot be deleted");
    check (databaseTextOf (manager) == before, "deleting the imported banks left a change");
    return 0;
}
