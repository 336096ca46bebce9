#include "framework_ui/PluginPresetManagerComponent.h"

#include "framework/core/PluginCore.h"
#include "framework/resources/PluginResources.h"
#include "framework/resources/PreferencesSet.h"
#include "framework/util/Folders.h"
#include "framework/util/MouseClicks.h"
#include "framework/util/NameText.h"
#include "framework/util/SafeXml.h"
#include "framework_ui/BankListBox.h"
#include "framework_ui/DrawableButton.h"
#include "framework_ui/PresetDirtyIndicator.h"
#include "framework_ui/PresetListBox.h"
#include "framework_ui/PresetListBoxModel.h"
#include "framework_ui/PresetManagerResponder.h"

namespace zt
{
namespace
{
PreferencesSet* preferences()
{
    auto* resources = PluginResources::getInstance();
    return resources != nullptr ? resources->getPreferences() : nullptr;
}

/** Without preferences every question is asked. */
bool preferenceIsOn (int id)
{
    auto* set = preferences();

    if (set == nullptr)
        return true;

    const auto& value = set->get (id);
    return value.isVoid() || (bool) value;
}

const PluginSetup* currentSetup (const PluginCore* core)
{
    return core != nullptr ? core->getCurrentSetup() : nullptr;
}

juce::String sourcePresetName (const PluginCore* core)
{
    const auto* setup = currentSetup (core);
    return setup != nullptr ? setup->getSourcePresetName() : juce::String();
}

juce::String sourcePresetId (const PluginCore* core)
{
    const auto* setup = currentSetup (core);
    return setup != nullptr ? setup->getSourcePresetId() : juce::String();
}

bool isAltClick (const juce::MouseEvent& e)
{
    // Shift opens the same variants, as in the toolbar's menus.
    return e.mods.isAltDown() || e.mods.isShiftDown();
}

juce::File withDefaultExtension (const juce::File& file, const juce::String& extension)
{
    return file.hasFileExtension ({}) ? file.withFileExtension (extension) : file;
}

// Items of the bank row menu; factory banks are offered from these bases up.
enum BankMenuItem
{
    bankRename = 1,
    bankCreate,
    bankDelete,
    bankCopy,
    bankCut,
    bankPaste,
    bankImport,
    bankExport,
    bankFromFactoryBase = 1000,
    bankRestoreBase = 2000
};
} // namespace

const juce::Identifier PluginPresetManagerComponent::lastSelectedBankProperty ("lastSelectedBank");
const juce::Identifier PluginPresetManagerComponent::presetsSelectedInBanksProperty ("presetsSelectedInBanks");

//==============================================================================
PluginPresetManagerComponent::PluginPresetManagerComponent (const juce::String& name, PluginCore* coreToUse, int buttonFlags)
    : ComponentContainer (name, true, true), core (coreToUse)
{
    if (auto* resources = PluginResources::getInstance())
    {
        userManager = resources->getUserPresetManager();
        factoryManager = resources->getFactoryPresetManager();
    }

    jassert (userManager != nullptr && core != nullptr);

    setColour (rowBackgroundColourId, juce::Colour (0x00000000));
    setColour (rowNameColourId, juce::Colours::black);
    setColour (rowNumberColourId, juce::Colours::black);
    setColour (selectedRowBackgroundColourId, juce::Colour (0xff0000ff));
    setColour (selectedRowNameColourId, juce::Colours::white);
    setColour (selectedRowNumberColourId, juce::Colours::white);
    setColour (flagClearColourId, juce::Colour (0xff808080).withAlpha (0.4f));
    setColour (flagSetColourId, juce::Colour (0xffffa500));
    setColour (dropMarkerColourId, juce::Colour (0xffffff00));
    setColour (PresetDirtyIndicator::dotColourId, juce::Colours::black);

    bankListModel = std::make_unique<ListBoxModelProxy>();
    bankListModel->setDelegate (this);
    presetListModel = std::make_unique<PresetListBoxModel>();
    presetListModel->setDelegate (this);

    auto label = std::make_unique<juce::Label> ("loadedPresetLabel", "Last Loaded Preset");
    label->setTooltip ("This is the name of the latest loaded preset");
    label->setJustificationType (juce::Justification::centred);
    label->setInterceptsMouseClicks (true, false);
    loadedPresetLabel = addComponent (std::move (label), true);

    auto indicator = std::make_unique<PresetDirtyIndicator> ("presetDirtyIndicator");
    indicator->setTooltip ("Indicates whether the current preset has been changed since its latest save");
    presetDirtyIndicator = addComponent (std::move (indicator), core != nullptr && core->isDirty());

    bankListBox = addComponent (std::make_unique<BankListBox> (bankListModel.get(), *this), true);
    bankAddButton = makeButton ("bankAddButton", (buttonFlags & drawableBankAddButton) != 0, "+", "Create a new empty bank");
    bankRemoveButton = makeButton ("bankRemoveButton", (buttonFlags & drawableBankRemoveButton) != 0, "-", "Delete the highlighted bank");

    presetListBox = addComponent (std::make_unique<PresetListBox> (presetListModel.get(), *this), true);
    presetLoadButton = makeTextButton ("presetLoadButton", "LOAD", "Load the highlighted preset");
    presetSaveButton = makeTextButton ("presetSaveButton", "SAVE", "Save the current state in the highlighted slot");

    if (! hasFixedSlotCount())
        presetAddButton = makeTextButton ("presetAddButton", "ADD", "Store the current state in a new preset at the end");

    presetClearButton = makeButton ("presetClearButton", (buttonFlags & drawablePresetClearButton) != 0, "X",
                                    "Clear the content of the highlighted preset");

    if (userManager != nullptr)
        userManager->addListener (this);

    bankListModel->setEnabled (true);
    presetListModel->setEnabled (true);
    refreshBankList();
    restoreSelection();
}

PluginPresetManagerComponent::~PluginPresetManagerComponent()
{
    storeSelection();
    bankListModel->setEnabled (false);
    presetListModel->setEnabled (false);

    if (userManager != nullptr)
        userManager->removeListener (this);

    // The container deletes the lists after this body: they must not reach the models by then.
    bankListBox->setModel (nullptr);
    presetListBox->setModel (nullptr);
    bankListModel.reset();
    presetListModel.reset();
}

juce::Button* PluginPresetManagerComponent::makeButton (const juce::String& name, bool drawable,
                                                        const juce::String& text, const juce::String& tooltip)
{
    std::unique_ptr<juce::Button> button;

    if (drawable)
        button = std::make_unique<DrawableButton> (name, juce::DrawableButton::ImageOnButtonBackground);
    else
        button = std::make_unique<juce::TextButton> (name);

    if (! drawable)
        button->setButtonText (text);

    button->setTooltip (tooltip);
    button->addListener (this);
    return addComponent (std::move (button), true);
}

juce::TextButton* PluginPresetManagerComponent::makeTextButton (const juce::String& name, const juce::String& text,
                                                                const juce::String& tooltip)
{
    return static_cast<juce::TextButton*> (makeButton (name, false, text, tooltip));
}

void PluginPresetManagerComponent::setResponder (PresetManagerResponder* newResponder) noexcept
{
    responder = newResponder;
}

PresetManagerResponder& PluginPresetManagerComponent::getResponder() const noexcept
{
    return responder != nullptr ? *responder : PresetManagerResponder::getOnScreen();
}

bool PluginPresetManagerComponent::hasFixedSlotCount() const noexcept
{
    return userManager != nullptr && userManager->getSlotsPerBank() > 0;
}

bool PluginPresetManagerComponent::hasFactoryBanks() const
{
    return factoryManager != nullptr && factoryManager->isOpen() && factoryManager->getNumBanks() > 0;
}

int PluginPresetManagerComponent::getCurrentBank() const noexcept
{
    return presetListModel != nullptr ? presetListModel->currentBank : -1;
}

int PluginPresetManagerComponent::getBankOfRow (int row) const noexcept
{
    return juce::isPositiveAndBelow (row, bankRows.size()) ? bankRows.getUnchecked (row) : -1;
}

int PluginPresetManagerComponent::getRememberedSlot (int bank) const noexcept
{
    return juce::isPositiveAndBelow (bank, selectedPresetOfBank.size()) ? selectedPresetOfBank.getUnchecked (bank) : -1;
}

int PluginPresetManagerComponent::getSlotOfRow (int row) const noexcept
{
    return juce::isPositiveAndBelow (row, presetRows.size()) ? presetRows.getUnchecked (row) : -1;
}

//==============================================================================
bool PluginPresetManagerComponent::isBankShown (int)                { return true; }
bool PluginPresetManagerComponent::isBankEnabled (int)              { return true; }
bool PluginPresetManagerComponent::isPresetShown (int, int)         { return true; }
bool PluginPresetManagerComponent::isPresetEnabled (int, int)       { return true; }
void PluginPresetManagerComponent::disabledBankActivated (int)      {}
void PluginPresetManagerComponent::disabledPresetActivated (int, int) {}

void PluginPresetManagerComponent::resized()
{
    if (getWidth() >= 1 && getHeight() >= 1)
        layoutWidgets();
}

void PluginPresetManagerComponent::layoutWidgets()
{
    const auto w = getWidth(), h = getHeight();

    loadedPresetLabel->setBounds (0, 0, w - 10, 20);
    presetDirtyIndicator->setBounds (w - 10, 5, 10, 10);
    bankListBox->setBounds (0, 20, w, h / 2 - 40);
    bankAddButton->setBounds (0, h / 2 - 20, w / 2, 20);
    bankRemoveButton->setBounds (w / 2, h / 2 - 20, w / 2, 20);
    presetListBox->setBounds (0, h / 2 + 3, w, h - h / 2 - 23);

    // The preset buttons fill the row under the list from the right.
    auto row = presetListBox->getBounds().withY (presetListBox->getBottom()).withHeight (20);
    presetClearButton->setBounds (row.removeFromRight (juce::jmin (20, row.getWidth())));

    const auto share = row.getWidth() / (presetAddButton != nullptr ? 3 : 2);

    if (presetAddButton != nullptr)
        presetAddButton->setBounds (row.removeFromRight (juce::jmin (row.getWidth(), share)));

    presetSaveButton->setBounds (row.removeFromRight (juce::jmin (row.getWidth(), share)));
    presetLoadButton->setBounds (row);
}

juce::Colour PluginPresetManagerComponent::rowColour (int colourId, bool selected) const
{
    return findColour (colourId + (selected ? selectedColourOffset : 0));
}

void PluginPresetManagerComponent::paintBankRow (juce::Graphics& g, int bank, int width, int height, bool selected, bool, int)
{
    g.setColour (rowColour (rowBackgroundColourId, selected));
    g.fillRect (0, 0, width, height);
    g.setColour (rowColour (rowNumberColourId, selected));
    g.drawText (juce::String (bank + 1) + ".", 0, 0, 30, height, juce::Justification::centredRight, false);
    g.setColour (rowColour (rowNameColourId, selected));
    g.drawText (userManager->getBankName (bank), 35, 0, width - 35, height, juce::Justification::centredLeft, false);
}

void PluginPresetManagerComponent::paintPresetRow (juce::Graphics& g, int bank, int slot, int width, int height, bool selected, bool)
{
    const auto empty = userManager->isPresetEmpty (bank, slot);
    const auto alpha = empty ? 0.5f : 1.0f;

    g.setColour (rowColour (rowBackgroundColourId, selected));
    g.fillRect (0, 0, width, height);
    g.setColour (rowColour (rowNumberColourId, selected).withMultipliedAlpha (alpha));
    g.drawText (juce::String (slot + 1) + ".", 0, 0, 30, height, juce::Justification::centredRight, false);
    g.setColour (rowColour (rowNameColourId, selected).withMultipliedAlpha (alpha));
    g.drawText (empty ? juce::String ("<empty>") : userManager->getPresetName (bank, slot),
                35, 0, width - (presetFlagsVisible ? 55 : 35), height, juce::Justification::centredLeft, false);

    if (presetFlagsVisible && ! empty)
    {
        juce::Path star;
        star.addStar ({ (float) (width - 10), (float) (height / 2) }, 5, 3.0f, 6.0f, 0.0f);
        g.setColour (findColour (flagClearColourId + (userManager->getPresetFlag (bank, slot) & 1)));
        g.fillPath (star);
    }
}

bool PluginPresetManagerComponent::isOnPresetFlag (juce::Point<int> positionInRow, int rowWidth, int rowHeight)
{
    const auto distance = positionInRow.toFloat().getDistanceFrom ({ (float) (rowWidth - 10), (float) (rowHeight / 2) });
    return (int) distance < 8;
}

//==============================================================================
void PluginPresetManagerComponent::refreshBankList()
{
    bankRows.clearQuick();

    if (userManager != nullptr && userManager->isOpen())
        for (int bank = 0; bank < userManager->getNumBanks(); ++bank)
            if (isBankShown (bank))
                bankRows.add (bank);

    const auto remembered = presetListModel->currentBank;
    bankListBox->deselectAllRows();
    bankListBox->updateContent();

    const auto row = bankRows.indexOf (remembered);

    if (remembered >= 0 && row >= 0)
        bankListBox->selectRow (row);
    else
        bankListBox->deselectAllRows();

    refreshPresetList();
}

void PluginPresetManagerComponent::refreshPresetList()
{
    const auto bank = presetListModel->currentBank;
    presetRows.clearQuick();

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

        if (presetListBox->getHeight() > 0)
            presetListBox->scrollToEnsureRowIsOnscreen (0);
    }

    presetListBox->repaint();
}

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

void PluginPresetManagerComponent::selectPresetById (const juce::String& id)
{
    int bank = -1, slot = -1;

    if (id.isEmpty() || userManager == nullptr || ! userManager->isOpen()
         || ! userManager->findPresetById (id.getLargeIntValue(), bank, slot))
        return;

    const auto bankRow = bankRows.indexOf (bank);

    if (bankRow < 0)
    {
        bankListBox->deselectAllRows();
        return;
    }

    bankListBox->selectRow (bankRow);
    bankListBox->scrollToEnsureRowIsOnscreen (bankRow);

    const auto presetRow = presetRows.indexOf (slot);

    if (presetRow >= 0)
    {
        presetListBox->selectRow (presetRow);
        presetListBox->scrollToEnsureRowIsOnscreen (presetRow);
    }
    else
    {
        presetListBox->deselectAllRows();

        if (juce::isPositiveAndBelow (bank, selectedPresetOfBank.size()))
            selectedPresetOfBank.set (bank, slot);
    }
}

void PluginPresetManagerComponent::setPresetFlagsVisible (bool shouldBeVisible)
{
    presetFlagsVisible = shouldBeVisible;
    refreshBankList();
}

void PluginPresetManagerComponent::storeSelectedPresetIds()
{
    // A closed database knows no ids any more: what was stored while it was open stays.
    if (core == nullptr || userManager == nullptr || ! userManager->isOpen())
        return;

    juce::Array<juce::var> ids;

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

    if (bank >= 0)
        core->getProperties().set (lastSelectedBankProperty, bank);
    else
        core->getProperties().remove (lastSelectedBankProperty);
}

void PluginPresetManagerComponent::restoreSelection()
{
    selectedPresetOfBank.clearQuick();

    if (userManager != nullptr && userManager->isOpen())
        selectedPresetOfBank.insertMultiple (0, -1, userManager->getNumBanks());

    if (core == nullptr)
        return;

    const auto& coreProperties = core->getProperties();

    if (const auto* ids = coreProperties.getVarPointer (presetsSelectedInBanksProperty); ids != nullptr && ids->isArray())
    {
        for (int i = ids->size(); --i >= 0;)
        {
            int bank = -1, slot = -1;

            if (userManager->findPresetById ((juce::int64) (*ids)[i], bank, slot)
                 && juce::isPositiveAndBelow (bank, selectedPresetOfBank.size()))
                selectedPresetOfBank.set (bank, slot);
        }
    }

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

void PluginPresetManagerComponent::clampRememberedSlot (int bank)
{
    if (juce::isPositiveAndBelow (bank, selectedPresetOfBank.size()))
        selectedPresetOfBank.set (bank, juce::jlimit (-1, userManager->getNumPresets (bank) - 1,
                                                      selectedPresetOfBank.getUnchecked (bank)));
}

//==============================================================================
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

//==============================================================================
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

//==============================================================================
juce::PopupMenu::Options PluginPresetManagerComponent::menuOptions() const
{
    return juce::PopupMenu::Options().withMousePosition();
}

juce::PopupMenu PluginPresetManagerComponent::createMenu() const
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (menuLookAndFeel != nullptr ? menuLookAndFeel : &getLookAndFeel());
    return menu;
}

int PluginPresetManagerComponent::runMenu (const juce::PopupMenu& menu)
{
    juce::Component::SafePointer<PluginPresetManagerComponent> alive (this);
    const auto result = getResponder().showMenu (menu, menuOptions());
    return alive != nullptr ? result : 0;
}

void PluginPresetManagerComponent::addImportAndPasteItems (juce::PopupMenu& menu)
{
    menu.addItem (2, "Import from file");
    menu.addSeparator();
    menu.addItem (1, "Paste", juce::SystemClipboard::getTextFromClipboard().isNotEmpty());
}

void PluginPresetManagerComponent::addFactoryBankItems (juce::PopupMenu& menu, int firstId, const juce::String& prefix) const
{
    for (int i = 0; i < factoryManager->getNumBanks(); ++i)
        menu.addItem (firstId + i, prefix + factoryManager->getBankName (i), factoryManager->isBankAllowed (i));
}

void PluginPresetManagerComponent::addCreateItems (juce::PopupMenu& menu, int emptyBankId, int firstFactoryId) const
{
    if (! hasFactoryBanks())
    {
        menu.addItem (emptyBankId, "Create new");
        return;
    }

    auto submenu = createMenu();
    submenu.addItem (emptyBankId, "Empty bank");
    submenu.addSeparator();
    addFactoryBankItems (submenu, firstFactoryId, "From factory bank: ");
    menu.addSubMenu ("Create new...", submenu);
}

void PluginPresetManagerComponent::bankRowMenu (int bank, bool altHeld)
{
    auto menu = createMenu();
    menu.addItem (bankRename, "Rename");
    menu.addSeparator();
    addCreateItems (menu, bankCreate, bankFromFactoryBase);
    menu.addItem (bankDelete, "Delete");

    if (hasFactoryBanks())
    {
        auto restore = createMenu();
        addFactoryBankItems (restore, bankRestoreBase, {});
        menu.addSubMenu ("Restore from factory bank...", restore);
    }

    menu.addSeparator();
    menu.addItem (bankCopy, "Copy");
    menu.addItem (bankCut, "Cut");
    menu.addItem (bankPaste, "Paste", juce::SystemClipboard::getTextFromClipboard().isNotEmpty());
    menu.addSeparator();
    menu.addItem (bankImport, "Import from file");
    menu.addItem (bankExport, altHeld ? "Export to file (inline XML)" : "Export to file");

    juce::Component::SafePointer<PluginPresetManagerComponent> alive (this);

    getResponder().showMenuAsync (menu, menuOptions(), [alive, bank, altHeld] (int result)
    {
        auto* panel = alive.getComponent();

        if (panel == nullptr || result == 0)
            return;

        const auto enabled = panel->isBankEnabled (bank);
        const auto ifEnabled = [panel, bank, enabled] (auto&& action)
        {
            if (enabled)
                action();
            else
                panel->disabledBankActivated (bank);
        };

        switch (result)
        {
            case bankRename:  ifEnabled ([&] { panel->renameBank (bank); }); break;
            case bankCreate:  panel->newBank (bank); break;
            case bankDelete:  panel->deleteBank (bank, true); break;
            case bankCopy:    ifEnabled ([&] { panel->copyBank (bank, false); }); break;
            case bankCut:     ifEnabled ([&] { panel->copyBank (bank, true); }); break;
            case bankPaste:   panel->pasteBank (bank); break;
            case bankImport:  panel->importBankFromFile (bank); break;
            case bankExport:  ifEnabled ([&] { panel->exportBank (bank, altHeld); }); break;
            default:
                if (result >= bankRestoreBase)
                    ifEnabled ([&] { panel->restoreBankFromFactory (bank, result - bankRestoreBase); });
                else if (result >= bankFromFactoryBase)
                    panel->newBankFromFactory (bank, result - bankFromFactoryBase);
                break;
        }
    });
}

void PluginPresetManagerComponent::bankBackgroundMenu()
{
    auto menu = createMenu();
    addCreateItems (menu, 3, 4);
    addImportAndPasteItems (menu);

    const auto result = runMenu (menu);

    switch (result)
    {
        case 0: break;
        case 1: pasteBank (-1); break;
        case 2: importBankFromFile (-1); break;
        case 3: newBank (-1); break;
        default: newBankFromFactory (-1, result - 4); break;
    }
}

void PluginPresetManagerComponent::presetBackgroundMenu()
{
    auto menu = createMenu();
    addImportAndPasteItems (menu);

    const auto result = runMenu (menu);

    if (result == 1)
        pastePreset (getCurrentBank(), -1);
    else if (result == 2)
        importPresetFromFile (getCurrentBank(), -1);
}

void PluginPresetManagerComponent::presetRowMenu (int bank, int slot, bool altHeld)
{
    const auto empty = userManager->isPresetEmpty (bank, slot);
    const auto fixed = hasFixedSlotCount();

    auto menu = createMenu();
    menu.addItem (1, "Rename", ! empty);
    menu.addSeparator();
    menu.addItem (5, "Load", ! empty);
    menu.addItem (6, "Save");

    if (! fixed)
        menu.addItem (7, "Insert");

    menu.addItem (8, fixed ? "Clear" : "Delete", ! fixed || ! empty);
    menu.addSeparator();
    menu.addItem (2, "Copy", ! empty);
    menu.addItem (3, "Cut", ! empty);
    menu.addItem (4, "Paste", juce::SystemClipboard::getTextFromClipboard().isNotEmpty());
    menu.addSeparator();
    menu.addItem (9, "Import from file");
    menu.addItem (10, altHeld ? "Export to file (inline XML)" : "Export to file", ! empty);

    const auto result = runMenu (menu);

    switch (result)
    {
        case 1:  renamePreset (bank, slot); break;
        case 2:  copyPreset (bank, slot, false); break;
        case 3:  copyPreset (bank, slot, true); break;
        case 4:  pastePreset (bank, slot); break;
        case 5:  loadPreset (bank, slot); break;
        case 6:  savePresetToSlot (bank, slot); break;
        case 7:  insertPreset (bank, slot); break;
        case 8:  clearOrDeletePreset (bank, slot, true); break;
        case 9:  importPresetFromFile (bank, slot); break;
        case 10: exportPreset (bank, slot, altHeld); break;
        default: break;
    }
}

//==============================================================================
bool PluginPresetManagerComponent::askTwoButtons (const juce::String& title, const juce::String& message,
                                                  const juce::String& first, const juce::String& second,
                                                  juce::Component* associated)
{
    juce::Component::SafePointer<PluginPresetManagerComponent> alive (this);
    const auto answer = getResponder().askTwoButtons (title, message, first, second, associated);
    return alive != nullptr && answer;
}

bool PluginPresetManagerComponent::confirm (const juce::String& title, const juce::String& message, juce::Component* associated)
{
    return askTwoButtons (title, message, "Yes", "No", associated != nullptr ? associated : dialogParent);
}

bool PluginPresetManagerComponent::showMessage (const juce::String& title, const juce::String& message)
{
    juce::Component::SafePointer<PluginPresetManagerComponent> alive (this);
    getResponder().showMessage (title, message, "OK", dialogParent);
    return alive != nullptr;
}

bool PluginPresetManagerComponent::showFailedChange (const juce::String& title, const juce::String& message)
{
    if (userManager == nullptr || ! userManager->isOpen() || ! userManager->isWritable())
        return showMessage ("Preset database", "The preset database cannot be changed: it is not open or it is read-only");

    return showMessage (title, message);
}

bool PluginPresetManagerComponent::askForName (juce::String& name, int mode, int kind)
{
    const auto newOne = mode == 1;
    const juce::String what (kind == 0 ? "bank" : "preset");
    auto& look = dialogParent != nullptr ? dialogParent->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();

    std::unique_ptr<juce::AlertWindow> window (look.createAlertWindow ((newOne ? "New " : "Rename ") + what,
                                                                       "Enter a " + juce::String (newOne ? "name for the new " : "new name for the ") + what,
                                                                       {}, {}, {}, juce::MessageBoxIconType::NoIcon, 0, dialogParent));
    window->addTextEditor ("name", name);
    window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    prepareNameField (*window->getTextEditor ("name"), 0);

    juce::Component::SafePointer<PluginPresetManagerComponent> alive (this);
    const auto result = getResponder().runAlertWindow (*window);

    if (alive == nullptr || result != 1)
        return false;

    name = cleanNameText (window->getTextEditorContents ("name")).trim();
    return true;
}

std::unique_ptr<juce::XmlElement> PluginPresetManagerComponent::readDocument (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maxDocumentBytes)
        return nullptr;

    return parseXmlFileSafely (file);
}

std::unique_ptr<juce::XmlElement> PluginPresetManagerComponent::readDocument (const juce::String& text)
{
    if (text.isEmpty() || (juce::int64) text.getNumBytesAsUTF8() > maxDocumentBytes)
        return nullptr;

    return parseXmlSafely (text);
}

juce::String PluginPresetManagerComponent::openFilter (bool forBanks) const
{
    const juce::String own (forBanks ? "*.kfb" : "*.kfp");
    const auto extra = userManager->getExtraFilePattern (forBanks);
    return extra.isNotEmpty() ? own + ";" + extra : own;
}

juce::File PluginPresetManagerComponent::chooseDocumentToOpen (bool forBanks)
{
    juce::Component::SafePointer<PluginPresetManagerComponent> alive (this);
    const auto chosen = getResponder().chooseFileToOpen ("Choose file", lastDialogFolder(), openFilter (forBanks));

    if (alive == nullptr || chosen == juce::File())
        return {};

    rememberDialogFolder (chosen);
    return withDefaultExtension (chosen, forBanks ? ".kfb" : ".kfp");
}

juce::File PluginPresetManagerComponent::lastDialogFolder() const
{
    if (auto* set = preferences())
    {
        const auto path = set->get (PluginResources::lastDialogDirectoryId).toString();

        if (juce::File::isAbsolutePath (path))
            return juce::File (path);
    }

    return getUserDesktopFolder();
}

void PluginPresetManagerComponent::rememberDialogFolder (const juce::File& chosenFile)
{
    if (auto* set = preferences())
        set->set (PluginResources::lastDialogDirectoryId, chosenFile.getParentDirectory().getFullPathName(), 1000, true);
}

bool PluginPresetManagerComponent::writeDocument (std::unique_ptr<juce::XmlElement> document, const juce::String& defaultName,
                                                  const juce::String& extension)
{
    if (document == nullptr)
        return false;

    const auto name = fileNameForName (defaultName, "Untitled");

    juce::Component::SafePointer<PluginPresetManagerComponent> alive (this);
    const auto chosen = getResponder().chooseFileToSave ("Choose destination file",
                                                        lastDialogFolder().getChildFile (name + extension), "*" + extension);

    if (alive == nullptr || chosen == juce::File())
        return false;

    rememberDialogFolder (chosen);
    const auto file = withDefaultExtension (chosen, extension);

    // The chooser gives no overwrite warning of its own, and a write that
    // failed silently would look like a finished export: ask, and report.
    if (file.exists()
         && ! askTwoButtons ("File exists", "\"" + file.getFullPathName() + "\" already exists. Do you want to replace it?",
                             "Replace", "Cancel", dialogParent))
        return false;

    if (document->writeTo (file))
        return true;

    showMessage ("Export failed", "\"" + file.getFullPathName() + "\" could not be written");
    return false;
}

bool PluginPresetManagerComponent::putOnClipboard (const juce::XmlElement* document)
{
    if (document == nullptr)
        return false;

    const auto text = document->toString();
    juce::SystemClipboard::copyTextToClipboard (text);
    // The source may only go once its copy is really there.
    return juce::SystemClipboard::getTextFromClipboard() == text;
}

//==============================================================================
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
