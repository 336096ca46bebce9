// The toolbar's preset menu, SAVE and SAVE AS, rename and delete, and the
// three operations on the Initial Preset. Every question runs a modal loop
// that keeps the message thread going, so each flow checks that the toolbar
// still exists after it and looks the preset up again by its id.
#include "product_ui/QorsToolbar.h"

#include "engine/product/QorsCore.h"
#include "framework/core/PluginSetup.h"
#include "framework/resources/PluginResources.h"
#include "framework/resources/PreferencesSet.h"
#include "product_ui/QorsEditor.h"
#include "product_ui/QorsModalResponder.h"
#include "product_ui/QorsPopupMenuLookAndFeel.h"

namespace
{
    enum PresetMenuItem
    {
        renameItem = 1,
        deleteItem = 2,
        saveInitialItem = 3,
        restoreInitialItem = 4,
        loadInitialItem = 5,
        firstPresetItem = 6
    };

    juce::String quoted (const juce::String& text)
    {
        return "\"" + text + "\"";
    }

    bool shouldConfirmOverwriting()
    {
        auto* resources = zt::PluginResources::getInstance();
        auto* preferences = resources != nullptr ? resources->getPreferences() : nullptr;
        return preferences == nullptr || (bool) preferences->get (zt::PluginResources::confirmOverwritingPresetId);
    }

    /** The slot of bank 0 that holds the preset of this id; -1 when none does. */
    int findSlotInBankZero (const zt::PresetManager& presets, juce::int64 id)
    {
        int bank = -1, slot = -1;
        return id != 0 && presets.findPresetById (id, bank, slot) && bank == 0 ? slot : -1;
    }
} // namespace

bool QorsToolbar::findSourcePreset (int& bank, int& slot) const
{
    auto* core = getCore();
    auto* setup = core != nullptr ? core->getCurrentSetup() : nullptr;

    if (setup == nullptr || userPresets == nullptr || setup->getSourcePresetId().isEmpty()
        || ! userPresets->findPresetById (setup->getSourcePresetId().getLargeIntValue(), bank, slot))
        return false;

    // SQLite hands the id of a deleted newest row to the next new one, and a
    // state from another machine carries that machine's ids: the id names the
    // preset only while its name and bank are still the state's. The toolbar's
    // own renames leave the bank name empty.
    const auto& bankName = setup->getSourceBankName();
    return userPresets->getPresetName (bank, slot) == setup->getSourcePresetName()
        && (bankName.isEmpty() || bankName == userPresets->getBankName (bank));
}

int QorsToolbar::getCurrentPresetSlot() const
{
    int bank = -1, slot = -1;
    return findSourcePreset (bank, slot) && bank == 0 ? slot : -1;
}

void QorsToolbar::popupPresetMenu_()
{
    auto* core = getCore();

    if (core == nullptr || userPresets == nullptr)
        return;

    // Rename and Delete act on the preset the state was loaded from, found by
    // its id: a look-up by name would hit another preset spelt in another case.
    const auto current = getCurrentPresetSlot();
    const auto initialName = juce::String (QorsCore::initialPresetName);

    juce::PopupMenu menu;
    menu.setLookAndFeel (&QorsPopupMenuLookAndFeel::getInstance());
    menu.addItem (renameItem, "Rename", current >= 0);
    menu.addItem (deleteItem, "Delete", current >= 0);

    if (areExtraItemsWanted() && core->getDefaultFile().existsAsFile())
        menu.addItem (restoreInitialItem, "Restore " + initialName + " to default settings");

    menu.addItem (saveInitialItem, "Save as " + initialName);
    menu.addSeparator();
    menu.addItem (loadInitialItem, initialName, core->getInitialFile().existsAsFile());
    menu.addSeparator();

    for (const auto& entry : presetIndexMap.getEntries())
        menu.addItem (firstPresetItem + entry.slot, entry.name, true, entry.slot == current);

    const auto currentId = current >= 0 ? userPresets->getPresetId (0, current) : juce::int64 (0);
    const juce::Component::SafePointer<QorsToolbar> safe (this);
    const auto result = QorsModalResponder::getCurrent().showMenu (menu, juce::PopupMenu::Options().withTargetComponent (&openMenuButton));

    if (safe == nullptr)
        return;

    // The database may have changed while the menu was open.
    const auto slotOfCurrent = findSlotInBankZero (*userPresets, currentId);

    switch (result)
    {
        case 0:
            return;

        case renameItem:
        {
            if (slotOfCurrent < 0)
                return;

            const auto newName = renameCurrentPreset_ (slotOfCurrent);

            if (safe != nullptr && newName.isNotEmpty())
                if (auto* setup = core->getCurrentSetup())
                    core->setSourceNames ({}, newName, setup->getSourcePresetId(), true);

            return;
        }

        case deleteItem:
        {
            if (slotOfCurrent < 0 || ! performPresetDelete_ (slotOfCurrent) || safe == nullptr)
                return;

            // The state stays, under its name, as unsaved changes of no preset.
            if (auto* setup = core->getCurrentSetup())
                core->setSourceNames ({}, setup->getSourcePresetName(), {}, true);

            core->setDirty (true, true);
            return;
        }

        case saveInitialItem:    performInitialPresetSave_(); return;
        case restoreInitialItem: performInitialPresetRestore_(); return;
        case loadInitialItem:    performInitialPresetLoad_(); return;

        default:
            if (result >= firstPresetItem)
                performPresetLoad_ (0, result - firstPresetItem);
            return;
    }
}

//==============================================================================
void QorsToolbar::performPresetSave_()
{
    auto* core = getCore();
    auto* setup = core != nullptr ? core->getCurrentSetup() : nullptr;

    if (setup == nullptr || userPresets == nullptr)
        return;

    const auto name = setup->getSourcePresetName();

    if (isBanksMode())
    {
        int bank = -1, slot = -1;

        if (findSourcePreset (bank, slot))
            storeAndReport (bank, slot, name);
        else
            performPresetSaveAs_();

        return;
    }

    // The preset the state came from; else the preset of its name.
    auto slot = getCurrentPresetSlot();

    if (slot < 0 && name.isNotEmpty())
        slot = presetIndexMap.findSlot (name);

    if (slot >= 0)
        storeAndReport (0, slot, name);
    else
        performPresetSaveAs_();
}

void QorsToolbar::performPresetSaveAs_()
{
    auto* core = getCore();
    auto* setup = core != nullptr ? core->getCurrentSetup() : nullptr;

    if (setup == nullptr || userPresets == nullptr)
        return;

    const auto name = setup->getSourcePresetName();
    const auto proposed = name.isEmpty() || name.equalsIgnoreCase (QorsCore::initialPresetName)
                              ? juce::Time::getCurrentTime().toString (true, true, true, false)
                              : name;

    const auto newName = askPresetName_ (false, proposed);

    if (newName.isEmpty())
        return;

    // The dialog's loop may have loaded another state: read the source again.
    int bank = 0;

    if (isBanksMode())
    {
        int foundBank = -1, foundSlot = -1;

        if (findSourcePreset (foundBank, foundSlot))
            bank = foundBank;
    }

    const auto count = userPresets->getNumPresets (bank);
    auto slot = ! isBanksMode() && ! presetIndexMap.isEmpty() ? presetIndexMap.findSlot (newName) : -1;

    if (slot >= 0 && slot < count)
    {
        if (shouldConfirmOverwriting()
            && ! confirm ("Overwriting preset", "You are overwriting " + quoted (newName) + ", its previous content will be lost. Continue?"))
            return;
    }
    else
    {
        slot = count;

        if (! userPresets->insertEmptyPreset (bank, slot, true))
        {
            showMessage_ ("Save error", "Unable to add a preset to the preset database", "OK");
            return;
        }
    }

    storeAndReport (bank, slot, newName);
}

void QorsToolbar::storeAndReport (int bank, int slot, const juce::String& name)
{
    auto* core = getCore();

    if (core == nullptr || userPresets == nullptr)
        return;

    // A store that failed keeps the dirty dot: say so, or the changes look saved.
    const auto error = core->storePreset (*userPresets, bank, slot, name);

    if (error.isNotEmpty())
        showMessage_ ("Save error", error, "OK");
}

//==============================================================================
juce::String QorsToolbar::renameCurrentPreset_ (int slot)
{
    if (userPresets == nullptr)
        return {};

    const auto id = userPresets->getPresetId (0, slot);
    const auto newName = askPresetName_ (true, userPresets->getPresetName (0, slot), id);

    if (newName.isEmpty())
        return {};

    const auto slotNow = findSlotInBankZero (*userPresets, id);

    if (slotNow < 0 || ! userPresets->renamePreset (0, slotNow, newName, true))
        return {};

    return newName;
}

bool QorsToolbar::performPresetDelete_ (int slot)
{
    if (userPresets == nullptr)
        return false;

    const auto id = userPresets->getPresetId (0, slot);

    if (! confirm ("Delete preset", "You are deleting " + quoted (userPresets->getPresetName (0, slot)) + ", its content will be lost. Continue?"))
        return false;

    // The removal's own answer: a failed removal keeps the state's id and dirty flag.
    const auto slotNow = findSlotInBankZero (*userPresets, id);
    return slotNow >= 0 && userPresets->removePreset (0, slotNow, true);
}

//==============================================================================
void QorsToolbar::performInitialPresetSave_()
{
    auto* core = getCore();

    if (core == nullptr)
        return;

    const auto initialName = juce::String (QorsCore::initialPresetName);

    if (! confirm ("Overwriting " + initialName, "You are overwriting the " + initialName + ", its previous content will be lost. Continue?"))
        return;

    // The family core's writer: beside the file, then moved over it.
    const auto error = core->saveStateToFile (core->getInitialFile(), true, initialName, {});

    if (error.isNotEmpty())
        showMessage_ ("Save error", error, "OK");
}

void QorsToolbar::performInitialPresetRestore_()
{
    auto* core = getCore();

    if (core == nullptr)
        return;

    const auto initialName = juce::String (QorsCore::initialPresetName);

    if (! confirm ("Restore " + initialName,
                   "You are restoring the " + initialName + " to its default state, its previous content will be lost. Continue?"))
        return;

    // Copied beside the Initial Preset and moved over it: a copy cut short keeps the old one.
    const auto& initialFile = core->getInitialFile();
    juce::TemporaryFile copy (initialFile, juce::TemporaryFile::useHiddenFile);

    if (initialFile.isDirectory() || ! core->getDefaultFile().existsAsFile()
        || ! core->getDefaultFile().copyFileTo (copy.getFile()) || ! copy.overwriteTargetFileWithTemporary())
        showMessage_ ("Restore error", "Unable to restore default content for initial preset", "OK");
}

void QorsToolbar::performInitialPresetLoad_()
{
    auto* core = getCore();

    if (core == nullptr)
        return;

    if (! confirmLosingChanges ("Loading a new preset will discard unsaved changes. Continue?"))
        return;

    const juce::Component::SafePointer<QorsToolbar> safe (this);
    const auto error = core->loadStateFromFile (core->getInitialFile(), QorsCore::initialPresetName, {});

    if (safe != nullptr && error.isNotEmpty())
        showMessage_ ("Load error", error, "OK");
}
