// A file chosen in the banks-and-presets panel's import items: as a ".kfp"
// preset into the first bank, then as a ".kfb" bank.
#include "tests/fuzz/PanelFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace qs::fuzz;

    auto& panel = presetPanel();

    for (const auto* extension : { ".kfp", ".kfb" })
    {
        panel.responder.fileToOpen = scratchFolder().getChildFile (juce::String ("import") + extension);
        check (panel.responder.fileToOpen.replaceWithData (data, size), "the input could not be written");
    }

    panel.responder.fileToOpen = scratchFolder().getChildFile ("import.kfp");
    panel.runAndUndo ([] (zt::PluginPresetManagerComponent& p) { p.importPresetFromFile (0, -1); });
    panel.responder.fileToOpen = scratchFolder().getChildFile ("import.kfb");
    panel.runAndUndo ([] (zt::PluginPresetManagerComponent& p) { p.importBankFromFile (-1); });
    return 0;
}
