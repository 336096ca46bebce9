// The preset panel's lists: which rows they show, their selection, and the
// selection remembered in the core's properties.
#include "framework_ui/PluginPresetManagerComponent.h"

#include "framework/core/PluginCore.h"
#include "framework_ui/BankListBox.h"
#include "framework_ui/PluginPresetManagerComponentLookups.h"
#include "framework_ui/PresetListBox.h"
#include "framework_ui/PresetListBoxModel.h"

namespace zt
{
using presetpanel::sourcePresetName;
using presetpanel::sourcePresetId;

void PluginPresetManagerComponent::refreshBankList()
{
    // Rows are list positions and the values in bankRows are bank indices. With banks 0 to 3 and
    // bank 1 hidden the array is {0, 2, 3}, so bank 2 sits in row 1.
    bankRows.clearQuick();

    if (userManager != nullptr && userManager->isOpen())
        for (int bank = 0; bank < userManager->getNumBanks(); ++bank)
            if (isBankShown (bank))
                bankRows.add (bank);

    // Read before the list is touched, because deselecting and selecting rows call back into the
    // model that holds this value.
    const auto remembered = presetListModel->currentBank;
    // A ListBox does not report a selection of the row that is already selected. Clearing it first
    // makes the selectRow below notify the model even if the bank keeps its row number.
    bankListBox->deselectAllRows();
    bankListBox->updateContent();

    const auto row = bankRows.indexOf (remembered);

    if (remembered >= 0 && row >= 0)
        bankListBox->selectRow (row);
    else
        bankListBox->deselectAllRows();

    // Called directly, so the presets are rebuilt even when no bank row ends up selected.
    refreshPresetList();
}

void PluginPresetManagerComponent::refreshPresetList()
{
    const auto bank = presetListModel->currentBank;
    presetRows.clearQuick();

    // With no current bank the rows stay empty and the list below is updated to show nothing.
    if (bank >= 0)
        for (int slot = 0; slot < userManager->getNumPresets (bank); ++slot)
            if (isPresetShown (bank, slot))
                presetRows.add (slot);

    presetListBox->updateContent();

    const auto remembered = getRememberedSlot (bank);
    const auto row = remembered >= 0 ? presetRows.indexOf (remembered) : -1;

    if (row >= 0)
    {
        presetListBox->selectRow (row);
    }
    else
    {
        presetListBox->deselectAllRows();

        // A list that has no height yet has no visible area to bring a row into.
        if (presetListBox->getHeight() > 0)
            presetListBox->scrollToEnsureRowIsOnscreen (0);
    }

    // Row count and selection can be the same as before while other slots stand behind the rows,
    // so the list is painted again in either case.
    presetListBox->repaint();
}

// Leaves the selection as it is when the bank has no row, unlike refreshBankList, which clears it.
// It searches bankRows as last built, so refresh the list first if the shown banks have changed.
void PluginPresetManagerComponent::selectBankRowOf (int bank)
{
    const auto row = bankRows.indexOf (bank);

    if (bank >= 0 && row >= 0)
        bankListBox->selectRow (row);
}

void PluginPresetManagerComponent::selectPresetRowOf (int slot)
{
    const auto row = presetRows.indexOf (slot);

    if (slot >= 0 && row >= 0)
        presetListBox->selectRow (row);
}

int PluginPresetManagerComponent::selectedBankRowBank() const
{
    return getBankOfRow (bankListBox->getSelectedRow());
}

int PluginPresetManagerComponent::selectedPresetRowSlot() const
{
    return getSlotOfRow (presetListBox->getSelectedRow());
}

// Finds bank and slot through the id, then selects the bank row before the preset row. An empty
// id, a closed database or an unknown id leaves both lists untouched.
void PluginPresetManagerComponent::selectPresetById (const juce::String& id)
{
    int bank = -1, slot = -1;

    if (id.isEmpty() || userManager == nullptr || ! userManager->isOpen()
         || ! userManager->findPresetById (id.getLargeIntValue(), bank, slot))
        return;

    const auto bankRow = bankRows.indexOf (bank);

    // The bank is hidden. Returning here matters because presetRows holds the slots of one bank
    // only, and the slot number could match a preset of another bank.
    if (bankRow < 0)
    {
        bankListBox->deselectAllRows();
        return;
    }

    bankListBox->selectRow (bankRow);
    bankListBox->scrollToEnsureRowIsOnscreen (bankRow);

    // Looked up only after the bank row has been selected, since presetRows follows the current
    // bank.
    const auto presetRow = presetRows.indexOf (slot);

    if (presetRow >= 0)
    {
        presetListBox->selectRow (presetRow);
        presetListBox->scrollToEnsureRowIsOnscreen (presetRow);
    }
    else
    {
        // The preset is hidden in a shown bank: no row is selected, but its slot is still
        // recorded, so storeSelectedPresetIds saves it.
        presetListBox->deselectAllRows();

        if (juce::isPositiveAndBelow (bank, selectedPresetOfBank.size()))
            selectedPresetOfBank.set (bank, slot);
    }
}

void PluginPresetManagerComponent::setPresetFlagsVisible (bool shouldBeVisible)
{
    // Set before the refresh, so that both lists are rebuilt under the new value.
    presetFlagsVisible = shouldBeVisible;
    refreshBankList();
}

void PluginPresetManagerComponent::storeSelectedPresetIds()
{
    // A closed database knows no ids any more: what was stored while it was open stays.
    if (core == nullptr || userManager == nullptr || ! userManager->isOpen())
        return;

    juce::Array<juce::var> ids;

    // Banks without a selection are left out, and no bank index is stored, because
    // restoreSelection finds the bank from the id. With {4, -1, 0} the list holds the id of bank
    // 2, slot 0, then that of bank 0, slot 4.
    for (int bank = selectedPresetOfBank.size(); --bank >= 0;)
        if (selectedPresetOfBank.getUnchecked (bank) >= 0)
            ids.add (juce::var (userManager->getPresetId (bank, selectedPresetOfBank.getUnchecked (bank))));

    core->getProperties().set (presetsSelectedInBanksProperty, ids);
}

void PluginPresetManagerComponent::storeSelection()
{
    if (core == nullptr)
        return;

    storeSelectedPresetIds();

    // A bank index, as the selection stores it: rows and banks differ once a bank is hidden.
    const auto bank = getBankOfRow (bankListBox->getSelectedRow());

    // No selection is stored as a missing property, not as -1: restoreSelection tests for its
    // presence before it falls back to the source preset.
    if (bank >= 0)
        core->getProperties().set (lastSelectedBankProperty, bank);
    else
        core->getProperties().remove (lastSelectedBankProperty);
}

void PluginPresetManagerComponent::restoreSelection()
{
    // Starts with one -1 per bank. The array must have its full size before the ids are read,
    // because a bank outside it is skipped.
    selectedPresetOfBank.clearQuick();

    if (userManager != nullptr && userManager->isOpen())
        selectedPresetOfBank.insertMultiple (0, -1, userManager->getNumBanks());

    if (core == nullptr)
        return;

    const auto& coreProperties = core->getProperties();

    if (const auto* ids = coreProperties.getVarPointer (presetsSelectedInBanksProperty); ids != nullptr && ids->isArray())
    {
        // If two ids now lie in the same bank, the one earlier in the list is applied last and
        // wins.
        for (int i = ids->size(); --i >= 0;)
        {
            int bank = -1, slot = -1;

            if (userManager->findPresetById ((juce::int64) (*ids)[i], bank, slot)
                 && juce::isPositiveAndBelow (bank, selectedPresetOfBank.size()))
                selectedPresetOfBank.set (bank, slot);
        }
    }

    // The remembered bank comes first, then the preset the state came from, then the first row.
    // Once the property exists the other two are not tried, even if its bank has no row.
    if (coreProperties.contains (lastSelectedBankProperty))
    {
        selectBankRowOf ((int) coreProperties[lastSelectedBankProperty]);
    }
    else if (const auto id = sourcePresetId (core); id.isNotEmpty())
    {
        selectPresetById (id);
    }
    else if (! bankRows.isEmpty())
    {
        bankListBox->selectRow (0);
    }

    loadedPresetLabel->setText (sourcePresetName (core), juce::dontSendNotification);
}

// Pulls the slot back into the bank after its preset count has changed: with 5 presets, slot 7
// becomes 4. An empty bank leaves only -1, which means no selection.
void PluginPresetManagerComponent::clampRememberedSlot (int bank)
{
    if (juce::isPositiveAndBelow (bank, selectedPresetOfBank.size()))
        selectedPresetOfBank.set (bank, juce::jlimit (-1, userManager->getNumPresets (bank) - 1,
                                                      selectedPresetOfBank.getUnchecked (bank)));
}

} // namespace zt
