// Text on the clipboard as the banks-and-presets panel pastes it: as a preset
// into the first bank, then as a new bank.
#include "tests/fuzz/PanelFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace qs::fuzz;

    auto& panel = presetPanel();
    juce::SystemClipboard::copyTextToClipboard (textOf (data, size));
    panel.runAndUndo ([] (zt::PluginPresetManagerComponent& p) { p.pastePreset (0, -1); });
    panel.runAndUndo ([] (zt::PluginPresetManagerComponent& p) { p.pasteBank (-1); });
    return 0;
}
