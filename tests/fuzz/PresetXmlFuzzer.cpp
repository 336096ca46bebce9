// A preset document (a ".kfp" file or clipboard text) imported into a slot of
// the user database.
#include "tests/fuzz/PresetDatabaseFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace qs::fuzz;

    checkImport (data, size,
                 [] (zt::PresetManager& manager, std::unique_ptr<juce::XmlElement> document)
                 {
                     return manager.importPreset (false, 0, 0, std::move (document), "fuzz", false);
                 },
                 [] (zt::PresetManager& manager, const juce::String&)
                 {
                     // What was stored exports as a document that imports to the same preset.
                     auto exported = manager.exportPresetXml (0, 0, true);
                     check (exported != nullptr, "an imported preset does not export");
                     check (manager.importPreset (false, 0, 1, std::make_unique<juce::XmlElement> (*exported), "fuzz", false),
                            "an exported preset was refused");
                     auto again = manager.exportPresetXml (0, 1, true);
                     check (isSameExport (*exported, again.get()), "an exported preset imported as another");
                 });
    return 0;
}
