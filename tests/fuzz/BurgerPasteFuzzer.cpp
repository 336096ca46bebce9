// Text on the clipboard as the burger menu finds it: the check that decides
// whether "Paste current state" is offered as the menu opens, then the paste.
#include "tests/fuzz/BurgerMenuFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace qs::fuzz;

    auto& core = productCore();
    auto& menu = burgerMenu();
    juce::SystemClipboard::copyTextToClipboard (textOf (data, size));

    const auto paste = menu.open ("Paste current state");
    check (paste.action != nullptr, "the burger menu has no paste item");

    if (! paste.isEnabled)
        return 0;

    // Loaded as a host restores its state: whatever it left writes a state
    // that loads back to the very same state.
    paste.action();
    const auto after = stateTextOf (core);
    juce::MemoryBlock written;
    core.getStateInformation (written);
    check (core.loadStateFromBinary (written.getData(), written.getSize(), zt::PluginCore::hostStateMode).isEmpty(),
           "a state the core wrote after a paste was refused");
    check (stateTextOf (core) == after, "a state written after a paste loaded to another state");
    return 0;
}
