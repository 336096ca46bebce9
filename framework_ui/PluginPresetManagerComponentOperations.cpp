// The preset panel's bank and preset operations, each going through the
// user preset manager.
#include "framework_ui/PluginPresetManagerComponent.h"

#include "framework/core/PluginCore.h"
#include "framework_ui/PluginPresetManagerComponentLookups.h"
#include "framework_ui/PresetManagerResponder.h"

namespace zt
{
using presetpanel::preferenceIsOn;
using presetpanel::sourcePresetName;
using presetpanel::sourcePresetId;

void PluginPresetManagerComponent::newBank (int at)
{
    juce::String name ("New bank");

    if (askForName (name, 1, 0))
        userManager->insertBank (at, name, {}, true);
}

void PluginPresetManagerComponent::deleteBank (int bank, bool shouldConfirm)
{
    if (shouldConfirm && ! confirm ("Delete bank", "Do you really want to delete this bank? This operation cannot be undone"))
        return;

    userManager->deleteBank (bank, true);
}

void PluginPresetManagerComponent::renameBank (int bank)
{
    auto name = userManager->getBankName (bank);

    if (askForName (name, 0, 0))
        userManager->renameBank (bank, name, true);
}

void PluginPresetManagerComponent::newBankFromFactory (int at, int factoryBank)
{
    if (factoryManager != nullptr
        && ! userManager->importBank (at, factoryManager->exportBankXml (factoryManager->getBankId (factoryBank), false), {}, true))
        showFailedChange ("Factory bank", "The factory bank could not be copied into your presets");
}

void PluginPresetManagerComponent::restoreBankFromFactory (int bank, int factoryBank)
{
    if (factoryManager == nullptr)
        return;

    if (! userManager->isBankEmpty (bank, false)
         && ! confirm ("Restore bank", "The current content of this bank will be entirely replaced with factory presets. Continue?"))
        return;

    // The factory copy goes in first: the old bank is deleted only once it is there.
    if (! userManager->importBank (bank, factoryManager->exportBankXml (factoryManager->getBankId (factoryBank), false), {}, true))
        showFailedChange ("Restore bank", "The factory bank could not be copied; the bank is unchanged");
    else if (! userManager->deleteBank (bank + 1, true))
        showFailedChange ("Restore bank", "The factory bank was added, but the old bank could not be removed");
}

void PluginPresetManagerComponent::copyBank (int bank, bool cut)
{
    const auto document = userManager->exportBankXml (userManager->getBankId (bank), false);

    if (putOnClipboard (document.get()) && cut)
        userManager->deleteBank (bank, true);
}

void PluginPresetManagerComponent::pasteBank (int at)
{
    if (! userManager->importBank (at, readDocument (juce::SystemClipboard::getTextFromClipboard()), {}, true))
        showFailedChange ("Invalid bank", "The clipboard content is not a valid bank for this product");
}

void PluginPresetManagerComponent::importBankFromFile (int at)
{
    const auto file = chooseDocumentToOpen (true);

    if (file == juce::File())
        return;

    if (! userManager->importBank (at, readDocument (file), {}, true)
         && ! showFailedChange ("Invalid bank", "The file does not contain a valid bank for this product"))
        return;

    selectBankRowOf (at >= 0 ? at : bankRows.getLast());
}

void PluginPresetManagerComponent::exportBank (int bank, bool inlineXml)
{
    writeDocument (userManager->exportBankXml (userManager->getBankId (bank), inlineXml), userManager->getBankName (bank), ".kfb");
}

void PluginPresetManagerComponent::savePresetToSlot (int bank, int slot)
{
    juce::String name;

    if (userManager->isPresetEmpty (bank, slot))
    {
        name = sourcePresetName (core);

        if (name.isEmpty())
            name = "New preset " + juce::String (slot + 1);

        if (! askForName (name, 1, 1))
            return;
    }
    else
    {
        if (preferenceIsOn (PluginResources::confirmOverwritingPresetId)
             && juce::String (userManager->getPresetId (bank, slot)) != sourcePresetId (core)
             && ! confirm ("Overwriting preset", "You are overwriting this preset, its previous content will be lost. Continue?"))
            return;

        name = userManager->getPresetName (bank, slot);
    }

    storeIntoSlot (bank, slot, name);
}

void PluginPresetManagerComponent::storeIntoSlot (int bank, int slot, const juce::String& name)
{
    // The core tells its listeners, and a host may rebuild itself meanwhile.
    juce::Component::SafePointer<PluginPresetManagerComponent> alive (this);
    const auto error = core->storePreset (*userManager, bank, slot, name);

    if (alive == nullptr)
        return;

    if (error.isNotEmpty())
        showMessage ("Warning", error);
    else if (onPresetStored)
        onPresetStored (bank, slot);
}

void PluginPresetManagerComponent::insertPreset (int bank, int slot)
{
    auto name = sourcePresetName (core);

    if (name.isEmpty())
        name = "New preset " + juce::String (slot + 1);

    if (askForName (name, 1, 1) && userManager->insertEmptyPreset (bank, slot, true))
        storeIntoSlot (bank, slot, name);
}

void PluginPresetManagerComponent::loadPreset (int bank, int slot)
{
    if (userManager->isPresetEmpty (bank, slot))
        return;

    if (core->isDirty() && core->shouldConfirmLosingChanges()
         && ! confirm ("Unsaved changes", "Loading a new preset will discard unsaved changes. Continue?"))
        return;

    // A state load can end with this panel deleted: its host may rebuild itself.
    juce::Component::SafePointer<PluginPresetManagerComponent> alive (this);
    const auto error = core->loadPreset (*userManager, bank, slot);

    if (alive == nullptr)
        return;

    if (error.isNotEmpty() && ! showMessage ("Warning", error))
        return;

    if (onPresetLoaded)
        onPresetLoaded (bank, slot);
}

void PluginPresetManagerComponent::renamePreset (int bank, int slot)
{
    auto name = userManager->getPresetName (bank, slot);

    if (askForName (name, 0, 1))
        userManager->renamePreset (bank, slot, name, true);
}

void PluginPresetManagerComponent::copyPreset (int bank, int slot, bool cut)
{
    // An empty slot has nothing to copy; the clipboard keeps what it holds.
    if (userManager->isPresetEmpty (bank, slot))
        return;

    const auto document = userManager->exportPresetXml (bank, slot, false);

    if (! putOnClipboard (document.get()) || ! cut)
        return;

    if (hasFixedSlotCount())
        userManager->clearPreset (bank, slot, true);
    else if (userManager->isOpen() && userManager->isWritable())
        userManager->deletePreset (bank, slot, true, true);
}

void PluginPresetManagerComponent::pastePreset (int bank, int slot)
{
    const auto fixed = hasFixedSlotCount();
    auto document = readDocument (juce::SystemClipboard::getTextFromClipboard());

    // Asked only for a text that parsed: nothing would replace the slot otherwise.
    if (document != nullptr && fixed && ! userManager->isPresetEmpty (bank, slot)
         && ! confirm ("Replacing preset", "You are replacing this preset, its previous content will be lost. Continue?"))
        return;

    if (! userManager->importPreset (! fixed, bank, slot, std::move (document), {}, true))
        showFailedChange ("Invalid preset", "The clipboard content is not a valid preset for this product");
}

void PluginPresetManagerComponent::importPresetFromFile (int bank, int slot)
{
    const auto file = chooseDocumentToOpen (false);

    if (file == juce::File())
        return;
    const auto fixed = hasFixedSlotCount();
    auto document = readDocument (file);

    // Asked only for a file that parsed: nothing would replace the slot otherwise.
    if (document != nullptr && fixed && ! userManager->isPresetEmpty (bank, slot)
         && ! confirm ("Replacing preset", "You are replacing this preset, its previous content will be lost. Continue?"))
        return;

    if (! userManager->importPreset (! fixed, bank, slot, std::move (document), file.getFileNameWithoutExtension(), true)
         && ! showFailedChange ("Invalid preset", "The file does not contain a valid preset for this product"))
        return;

    selectBankRowOf (bank >= 0 ? bank : bankRows.getLast());
    selectPresetRowOf (slot >= 0 ? slot : presetRows.getLast());
}

void PluginPresetManagerComponent::exportPreset (int bank, int slot, bool inlineXml)
{
    writeDocument (userManager->exportPresetXml (bank, slot, inlineXml), userManager->getPresetName (bank, slot), ".kfp");
}

void PluginPresetManagerComponent::clearPreset (int bank, int slot, bool shouldConfirm)
{
    if (shouldConfirm && ! confirm ("Clear preset", "Do you really want to clear this preset? This operation cannot be undone"))
        return;

    userManager->clearPreset (bank, slot, true);
}

void PluginPresetManagerComponent::deletePreset (int bank, int slot, bool shouldConfirm)
{
    if (shouldConfirm && ! confirm ("Delete preset", "Do you really want to delete this preset? This operation cannot be undone"))
        return;

    if (userManager->isOpen() && userManager->isWritable() && ! hasFixedSlotCount())
        userManager->deletePreset (bank, slot, true, true);
}

void PluginPresetManagerComponent::clearOrDeletePreset (int bank, int slot, bool shouldConfirm)
{
    if (hasFixedSlotCount())
        clearPreset (bank, slot, shouldConfirm);
    else
        deletePreset (bank, slot, shouldConfirm);
}

} // namespace zt
