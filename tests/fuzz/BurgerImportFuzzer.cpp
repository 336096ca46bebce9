// A ".kfp" file chosen in the burger menu's "Import preset(s)": read, checked
// for a state of this product and stored in the first bank of the user
// database, replacing a preset of the same name when there is one.
#include "framework/util/SafeXml.h"
#include "tests/fuzz/BurgerMenuFuzzSupport.h"

namespace
{
juce::StringArray presetNames (const zt::PresetManager& presets)
{
    juce::StringArray names;

    for (int slot = 0; slot < presets.getNumPresets (0); ++slot)
        names.add (presets.getPresetName (0, slot));

    return names;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace qs::fuzz;

    productCore();
    auto& menu = burgerMenu();
    auto* presets = zt::PluginResources::getInstance()->getUserPresetManager();
    check (presets != nullptr && presets->getNumBanks() > 0, "the user database has no first bank");

    const auto file = scratchFolder().getChildFile ("import.kfp");
    check (file.replaceWithData (data, size), "the input could not be written");
    const auto before = presetNames (*presets);

    const auto import = menu.open ("Import preset(s)");
    check (import.action != nullptr && import.isEnabled, "the burger menu offers no import");
    import.action();
    menu.choose ({ file });

    // One file brings one preset at most, and only a state of this product.
    const auto after = presetNames (*presets);
    check (after.size() <= before.size() + 1, "one file imported more than one preset");

    for (int slot = after.size(); --slot >= 0;)
    {
        if (before.contains (after[slot]) || presets->isPresetEmpty (0, slot))
            continue;

        juce::MemoryBlock content;
        check (presets->getPresetContent (0, slot, content), "an imported preset has no content");
        const auto state = zt::getXmlFromBinarySafely (content.getData(), (int) content.getSize());
        check (state != nullptr && state->hasTagName ("setup"), "an imported preset holds no state of this product");

        // The bank stays as small as it began.
        check (presets->deletePreset (0, slot, true, true), "an imported preset could not be removed");
    }

    return 0;
}
