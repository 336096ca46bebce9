// Presets and files: loading and storing them through the preset database or a
// file, the source names they leave on the setup, and the confirmation preference.

#include "framework/core/PluginCore.h"

#include "framework/core/PluginFactories.h"
#include "framework/presets/PresetManager.h"
#include "framework/resources/PluginResources.h"
#include "framework/resources/PreferencesSet.h"

namespace zt
{
namespace
{
// Moves states between the core and a preset slot or a file, in preset mode. Both loads end in
// loadStateFromBinary and, once it succeeds, set the source names, clear the dirty flag and
// restart the undo history; a failure returns its message before those steps. storePreset runs the
// other way and finishes with the same bookkeeping. An empty string means success.
juce::String quoted (const juce::File& file)
{
    return "\"" + file.getFullPathName() + "\"";
}
} // namespace

bool PluginCore::shouldConfirmLosingChanges()
{
    auto* resources = PluginResources::getInstance();
    auto* preferences = resources != nullptr ? resources->getPreferences() : nullptr;

    // Confirmation is the default: missing resources, missing preferences or an unset value give
    // true, and a stored false turns it off.
    if (preferences == nullptr)
        return true;

    const auto& value = preferences->get (confirmLosingChangesPreferenceId);
    return value.isVoid() || (bool) value;
}

void PluginCore::setSourceNames (const juce::String& bankName, const juce::String& presetName,
                                 const juce::String& presetId, bool notify)
{
    auto* setup = getCurrentSetup();

    if (setup == nullptr)
        return;

    bool changed = setup->setSourceBankName (bankName);
    // The setter stands left of the || so that it runs even when an earlier name has changed; the
    // other way round, short-circuiting would skip it.
    changed = setup->setSourcePresetName (presetName) || changed;
    changed = setup->setSourcePresetId (presetId) || changed;

    if (changed && notify)
        callListeners ([this] (Listener& l) { l.sourceNamesChanged (this); });
}

juce::String PluginCore::loadPreset (PresetManager& manager, int bank, int slot)
{
    // A closed database answers every slot as empty; that must not load the default state.
    if (! manager.isOpen())
        return "The preset database is not open";

    juce::MemoryBlock content;

    if (manager.isPresetEmpty (bank, slot))
    {
        // An empty slot stands for the default state. This temporary setup supplies the document
        // and is then dropped; the content takes the same loading path as a stored preset.
        auto fresh = createPluginSetup();
        auto document = fresh != nullptr ? fresh->createXml() : nullptr;

        if (document == nullptr)
            return "Unable to create the default state";

        copyXmlToBinary (*document, content);
    }
    else if (! manager.getPresetContent (bank, slot, content))
    {
        return "Unable to read the preset from the database";
    }

    const auto bankName = manager.getBankName (bank);
    const auto presetName = manager.getPresetName (bank, slot);
    const auto presetId = juce::String (manager.getPresetId (bank, slot));

    const auto error = loadStateFromBinary (content.getData(), content.getSize(), presetStateMode);

    if (error.isNotEmpty())
        return error;

    setSourceNames (bankName, presetName, presetId, true);
    setDirty (false, true);
    // Drops the undo steps from before the load and starts again with one entry named after the
    // preset.
    resetHistory (presetName);
    return {};
}

juce::String PluginCore::storePreset (PresetManager& manager, int bank, int slot, const juce::String& name)
{
    juce::MemoryBlock content;
    saveStateToBinary (presetStateMode, content);

    // Without a setup or a document the block comes back empty, and the slot is left untouched.
    if (content.isEmpty())
        return "There is no state to store";

    // The dirty flag and the names stay as they are unless both writes succeeded.
    if (! manager.setPresetContent (bank, slot, content, true))
        return "Unable to store the preset in the database";

    if (! manager.renamePreset (bank, slot, name, true))
        return "The preset was stored but could not be renamed";

    const auto presetId = juce::String (manager.getPresetId (bank, slot));
    const auto bankName = manager.getBankName (bank);

    setDirty (false, true);
    setSourceNames (bankName, name, presetId, true);
    resetHistory (name);
    return {};
}

juce::String PluginCore::loadStateFromFile (const juce::File& file, const juce::String& presetName, const juce::String& presetId)
{
    // Tested before existsAsFile, which is false for a directory too and would report it as not
    // existing.
    if (file.isDirectory())
        return "Cannot load from " + quoted (file) + " because it is a directory";

    if (! file.existsAsFile())
        return "Cannot load from " + quoted (file) + " because it does not exist";

    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return "Unable to read from " + quoted (file);

    juce::MemoryBlock content;
    stream.readIntoMemoryBlock (content);

    // loadStateFromBinary takes zero bytes as a success that loads nothing, so without this check
    // an empty file would still change the names and reset the history.
    if (content.isEmpty())
        return "Cannot load from " + quoted (file) + " because it is empty";

    const auto error = loadStateFromBinary (content.getData(), content.getSize(), presetStateMode);

    if (error.isNotEmpty())
        return error;

    // A file belongs to no bank, so the bank name is cleared.
    setSourceNames ({}, presetName, presetId, true);
    setDirty (false, true);
    resetHistory (presetName);
    return {};
}
} // namespace zt
