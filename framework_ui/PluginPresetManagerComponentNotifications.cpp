// How the preset panel's lists follow the user database's notifications.
#include "framework_ui/PluginPresetManagerComponent.h"

#include "framework/core/PluginCore.h"
#include "framework_ui/BankListBox.h"
#include "framework_ui/PresetListBox.h"

namespace zt
{
void PluginPresetManagerComponent::databaseOpened (PresetManager*)
{
    refreshBankList();
    restoreSelection();
    bankListBox->repaint();
    presetListBox->repaint();
}

void PluginPresetManagerComponent::databaseClosed (PresetManager*)
{
    storeSelection();

    // Emptying the bank list deselects its row, which would overwrite the bank just stored.
    const auto stored = core != nullptr ? core->getProperties().getWithDefault (lastSelectedBankProperty, juce::var())
                                        : juce::var();
    selectedPresetOfBank.clear();
    refreshBankList();

    if (core != nullptr)
    {
        if (stored.isVoid())
            core->getProperties().remove (lastSelectedBankProperty);
        else
            core->getProperties().set (lastSelectedBankProperty, stored);
    }

    bankListBox->repaint();
    presetListBox->repaint();
}

void PluginPresetManagerComponent::bankInserted (PresetManager*, int bank)
{
    selectedPresetOfBank.insert (bank, -1);
    refreshBankList();
    bankListBox->repaint();
    selectBankRowOf (bank);

    if (bank == getCurrentBank())
        refreshPresetList();
}

void PluginPresetManagerComponent::bankDeleted (PresetManager*, int bank)
{
    if (juce::isPositiveAndBelow (bank, selectedPresetOfBank.size()))
        selectedPresetOfBank.remove (bank);

    refreshBankList();
    bankListBox->repaint();

    if (bank == getCurrentBank())
        refreshPresetList();
}

void PluginPresetManagerComponent::bankEmptied (PresetManager*, int) {}

void PluginPresetManagerComponent::bankChanged (PresetManager*, int bank)
{
    bankListBox->repaintRow (bankRows.indexOf (bank));

    if (bank == getCurrentBank())
    {
        refreshBankList();
        presetListBox->repaint();
    }
}

void PluginPresetManagerComponent::bankMoved (PresetManager*, int fromBank, int toBank)
{
    const auto wasCurrent = fromBank == getCurrentBank();

    if (juce::isPositiveAndBelow (fromBank, selectedPresetOfBank.size()))
        selectedPresetOfBank.move (fromBank, juce::jmin (toBank, selectedPresetOfBank.size() - 1));

    refreshBankList();
    bankListBox->repaint();

    if (wasCurrent)
        selectBankRowOf (toBank);
}

void PluginPresetManagerComponent::presetInserted (PresetManager*, int bank, int slot)
{
    if (bank != getCurrentBank())
        return;

    if (juce::isPositiveAndBelow (bank, selectedPresetOfBank.size()))
        selectedPresetOfBank.set (bank, juce::jlimit (-1, userManager->getNumPresets (bank) - 1, slot));

    refreshPresetList();
}

void PluginPresetManagerComponent::presetDeleted (PresetManager*, int bank, int)
{
    if (bank != getCurrentBank())
        return;

    clampRememberedSlot (bank);
    refreshPresetList();
}

void PluginPresetManagerComponent::presetChanged (PresetManager*, int bank, int slot)
{
    if (bank == getCurrentBank())
        presetListBox->repaintRow (presetRows.indexOf (slot));
}

void PluginPresetManagerComponent::presetMoved (PresetManager*, int bank, int fromSlot, int toSlot)
{
    if (bank != getCurrentBank())
        return;

    if (getRememberedSlot (bank) == fromSlot)
    {
        selectedPresetOfBank.set (bank, toSlot);
        refreshPresetList();
    }
    else
    {
        presetListBox->repaint();
    }
}

} // namespace zt
