// The preset panel's answers to its lists and buttons: rows painted and
// counted, clicks, keys, the drag description and the button row.
#include "framework_ui/PluginPresetManagerComponent.h"

#include "framework/core/PluginCore.h"
#include "framework/util/MouseClicks.h"
#include "framework_ui/BankListBox.h"
#include "framework_ui/PresetListBox.h"
#include "framework_ui/PresetListBoxModel.h"

namespace zt
{
namespace
{
bool isAltClick (const juce::MouseEvent& e)
{
    // Shift opens the same variants, as in the toolbar's menus.
    return e.mods.isAltDown() || e.mods.isShiftDown();
}
} // namespace

int PluginPresetManagerComponent::getNumRows (ListBoxModelProxy& model)
{
    return &model == bankListModel.get() ? bankRows.size() : presetRows.size();
}

void PluginPresetManagerComponent::paintListBoxItem (ListBoxModelProxy& model, int row, juce::Graphics& g,
                                                     int width, int height, bool selected)
{
    if (&model == bankListModel.get())
    {
        if (const auto bank = getBankOfRow (row); bank >= 0)
            paintBankRow (g, bank, width, height, selected, isBankEnabled (bank), row);
    }
    else if (const auto bank = getCurrentBank(); bank >= 0)
    {
        if (const auto slot = getSlotOfRow (row); slot >= 0)
            paintPresetRow (g, bank, slot, width, height, selected, isPresetEnabled (bank, slot));
    }
}

void PluginPresetManagerComponent::selectedRowsChanged (ListBoxModelProxy& model, int lastRowSelected)
{
    if (&model == bankListModel.get())
    {
        const auto bank = getBankOfRow (lastRowSelected);

        if (core != nullptr)
            core->getProperties().set (lastSelectedBankProperty, bank);

        presetListModel->currentBank = bank;
        refreshPresetList();
        return;
    }

    const auto bank = getCurrentBank();

    if (lastRowSelected >= 0 && juce::isPositiveAndBelow (bank, selectedPresetOfBank.size()))
    {
        selectedPresetOfBank.set (bank, getSlotOfRow (lastRowSelected));
        storeSelectedPresetIds();
    }
}

bool PluginPresetManagerComponent::isFlagClick (int row, const juce::MouseEvent& e)
{
    const auto bank = getCurrentBank();
    const auto slot = getSlotOfRow (row);

    if (! presetFlagsVisible || bank < 0 || slot < 0 || userManager->isPresetEmpty (bank, slot) || ! isPlainLeftClick (e))
        return false;

    const auto area = presetListBox->getRowPosition (row, true);
    const auto width = presetListBox->getVisibleRowWidth();
    const auto position = e.getEventRelativeTo (presetListBox).getPosition() - area.getPosition();
    return isOnPresetFlag (position, width, area.getHeight());
}

template <typename BankAction, typename PresetAction>
void PluginPresetManagerComponent::actOnRow (ListBoxModelProxy& model, int row, BankAction&& onBank, PresetAction&& onPreset)
{
    if (&model == bankListModel.get())
    {
        if (const auto bank = getBankOfRow (row); bank >= 0)
            onBank (bank);

        return;
    }

    const auto bank = getCurrentBank();
    const auto slot = getSlotOfRow (row);

    if (bank < 0 || slot < 0)
        return;

    if (isPresetEnabled (bank, slot))
        onPreset (bank, slot);
    else
        disabledPresetActivated (bank, slot);
}

void PluginPresetManagerComponent::listBoxItemClicked (ListBoxModelProxy& model, int row, const juce::MouseEvent& e)
{
    const auto flagClick = &model != bankListModel.get() && isFlagClick (row, e);

    // Other plain clicks only select, also on a locked preset.
    if (! flagClick && ! isPopupMenuClick (e))
        return;

    actOnRow (model, row,
              [&] (int bank) { bankRowMenu (bank, isAltClick (e)); },
              [&] (int bank, int slot)
              {
                  if (flagClick)
                      userManager->setPresetFlag (bank, slot, userManager->getPresetFlag (bank, slot) ^ 1, true);
                  else
                      presetRowMenu (bank, slot, isAltClick (e));
              });
}

void PluginPresetManagerComponent::listBoxItemClickedAgain (ListBoxModelProxy& model, int row)
{
    if (&model == bankListModel.get())
    {
        if (const auto bank = getBankOfRow (row); bank >= 0 && isBankEnabled (bank))
            renameBank (bank);

        return;
    }

    const auto bank = getCurrentBank();
    const auto slot = getSlotOfRow (row);

    if (bank >= 0 && slot >= 0 && isPresetEnabled (bank, slot) && ! userManager->isPresetEmpty (bank, slot))
        renamePreset (bank, slot);
}

void PluginPresetManagerComponent::listBoxItemDoubleClicked (ListBoxModelProxy& model, int row, const juce::MouseEvent& e)
{
    actOnRow (model, row,
              [this] (int bank) { if (! isBankEnabled (bank)) disabledBankActivated (bank); },
              [&] (int bank, int slot) { if (isPlainLeftClick (e) && ! isFlagClick (row, e)) loadPreset (bank, slot); });
}

void PluginPresetManagerComponent::deleteKeyPressed (ListBoxModelProxy& model, int lastRowSelected)
{
    actOnRow (model, lastRowSelected,
              [this] (int bank) { deleteBank (bank, true); },
              [this] (int bank, int slot) { clearOrDeletePreset (bank, slot, true); });
}

void PluginPresetManagerComponent::returnKeyPressed (ListBoxModelProxy& model, int lastRowSelected)
{
    actOnRow (model, lastRowSelected,
              [this] (int bank) { if (! isBankEnabled (bank)) disabledBankActivated (bank); },
              [this] (int bank, int slot) { if (! userManager->isPresetEmpty (bank, slot)) loadPreset (bank, slot); });
}

void PluginPresetManagerComponent::backgroundClicked (ListBoxModelProxy& model, const juce::MouseEvent& e)
{
    if (! isPopupMenuClick (e))
        return;

    if (&model == bankListModel.get())
        bankBackgroundMenu();
    else if (! hasFixedSlotCount() && getCurrentBank() >= 0)
        presetBackgroundMenu();
}

juce::var PluginPresetManagerComponent::getDragSourceDescription (ListBoxModelProxy& model, const juce::SparseSet<int>& rows)
{
    if (rows.isEmpty())
        return {};

    const auto row = rows[0];

    if (&model == bankListModel.get())
    {
        const auto bank = getBankOfRow (row);
        return bank >= 0 && isBankEnabled (bank) ? juce::var (row) : juce::var();
    }

    const auto bank = getCurrentBank();
    const auto slot = getSlotOfRow (row);
    return bank >= 0 && slot >= 0 && isPresetEnabled (bank, slot) ? juce::var (row) : juce::var();
}

void PluginPresetManagerComponent::buttonClicked (juce::Button* button)
{
    if (button == bankAddButton)
    {
        newBank (-1);
        return;
    }

    if (button == bankRemoveButton)
    {
        if (const auto bank = selectedBankRowBank(); bank >= 0)
            deleteBank (bank, true);

        return;
    }

    const auto bank = getCurrentBank();

    if (bank < 0)
        return;

    if (button == presetAddButton)
    {
        insertPreset (bank, userManager->getNumPresets (bank));
        return;
    }

    const auto slot = selectedPresetRowSlot();

    if (slot < 0 || ! isPresetEnabled (bank, slot))
        return;

    if (button == presetSaveButton)
        savePresetToSlot (bank, slot);
    else if (button == presetLoadButton)
        loadPreset (bank, slot);
    else if (button == presetClearButton)
        clearOrDeletePreset (bank, slot, true);
}

} // namespace zt
