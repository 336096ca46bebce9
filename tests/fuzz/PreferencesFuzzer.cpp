// "preferences.xml" as the user folder may hold it: read with the framework's
// and the family's keys, written back, read again to the same values.
#include "engine/product/QorsResources.h"
#include "framework/resources/PluginResources.h"
#include "framework/resources/PreferencesSet.h"
#include "tests/fuzz/FuzzSupport.h"

namespace
{
// Fills the loaded set, the untouched defaults and the reread set alike. The type check and the
// round trip rest on the three having the same ids, names and default values.
void registerKeys (zt::PreferencesSet& set)
{
    set.add (zt::PluginResources::confirmOverwritingPresetId, "confirmOverwritingPreset", true, false);
    set.add (zt::PluginResources::confirmLosingChangesId, "confirmLosingChanges", true, false);
    set.add (zt::PluginResources::lastDialogDirectoryId, "lastDialogDirectory", "/home/user/Desktop", false);
    set.add (zt::PluginResources::showTooltipsId, "showTooltips", true, false);
    set.add (QorsResources::showScribblesId, "showScribbles", true, false);
    set.add (QorsResources::userScalePercentId, "userScalePercent", 100, false);
    set.add (QorsResources::importExportDirectoryId, "importExportDirectory", "/home/user/Documents", false);
}

// Has to list the same ids as registerKeys: a key registered there but left out here would be
// neither type checked nor compared after the round trip.
const int ids[] { zt::PluginResources::confirmOverwritingPresetId, zt::PluginResources::confirmLosingChangesId,
                  zt::PluginResources::lastDialogDirectoryId, zt::PluginResources::showTooltipsId,
                  QorsResources::showScribblesId, QorsResources::userScalePercentId, QorsResources::importExportDirectoryId };

juce::String valuesOf (const zt::PreferencesSet& set)
{
    juce::String text;

    // JSON keeps the type visible in the text: the string "100" is written with quotes and the
    // number 100 without, so a value that changes type on the way through the file makes the texts
    // differ.
    for (const int id : ids)
        text << juce::JSON::toString (set.get (id), true) << "\n";

    return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using qs::fuzz::check;
    qs::fuzz::startDependency();
    const auto file = qs::fuzz::scratchFolder().getChildFile ("preferences.xml");
    // A sibling left by an earlier input must not be there when this one starts.
    file.getSiblingFile ("preferences.xml.damaged").deleteFile();
    check (file.replaceWithData (data, size), "the preferences file was not written");

    juce::String loaded;

    {
        zt::PreferencesSet set;
        registerKeys (set);
        set.setStorageFile (file);
        set.load();

        // Every value keeps its default's type, whatever the file says.
        zt::PreferencesSet defaults;
        // This set is not given a file or loaded, so it still holds the registered defaults.
        registerKeys (defaults);

        for (const int id : ids)
            check (set.get (id).isBool() == defaults.get (id).isBool() && set.get (id).isString() == defaults.get (id).isString()
                       && set.get (id).isInt() == defaults.get (id).isInt(),
                   "a preference took another type than its default");

        // Taken before save, so the comparison at the end is against what the input itself was
        // read as.
        loaded = valuesOf (set);

        set.save();
    }

    // A fresh set starts from the defaults, and the first one is gone by now, so the values
    // compared can come from the saved file alone.
    zt::PreferencesSet reread;
    registerKeys (reread);
    reread.setStorageFile (file);
    reread.load();
    check (valuesOf (reread) == loaded, "preferences written back read as other values");
    return 0;
}
