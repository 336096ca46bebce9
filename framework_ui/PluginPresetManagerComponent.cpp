// The preset panel's construction, its children and their layout, and the
// painting of its rows.
#include "framework_ui/PluginPresetManagerComponent.h"

#include "framework/core/PluginCore.h"
#include "framework/resources/PluginResources.h"
#include "framework_ui/BankListBox.h"
#include "framework_ui/DrawableButton.h"
#include "framework_ui/PresetDirtyIndicator.h"
#include "framework_ui/PresetListBox.h"
#include "framework_ui/PresetListBoxModel.h"
#include "framework_ui/PresetManagerResponder.h"

namespace zt
{
const juce::Identifier PluginPresetManagerComponent::lastSelectedBankProperty ("lastSelectedBank");
const juce::Identifier PluginPresetManagerComponent::presetsSelectedInBanksProperty ("presetsSelectedInBanks");

//==============================================================================
PluginPresetManagerComponent::PluginPresetManagerComponent (const juce::String& name, PluginCore* coreToUse, int buttonFlags)
    : ComponentContainer (name, true, true), core (coreToUse)
{
    // Both managers belong to the shared resources, not to the panel. Without resources they stay
    // null, which is why later code tests them before use.
    if (auto* resources = PluginResources::getInstance())
    {
        userManager = resources->getUserPresetManager();
        factoryManager = resources->getFactoryPresetManager();
    }

    jassert (userManager != nullptr && core != nullptr);

    // Colours set on the component itself win over those of a look and feel, so a host changes
    // these by calling setColour on the finished panel. The selected ids must stay
    // selectedColourOffset above their plain ones, and flagSetColourId must stay one above
    // flagClearColourId, because the painting computes them.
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

    // The models come before the lists because each list box is handed a raw pointer to its model.
    // The panel keeps ownership of the models, while the container owns the boxes.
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
    // Each flag bit turns one button into a drawable one: flags of 5 (1 + 4) make the clear and
    // bank remove buttons drawable and leave this one a text button.
    bankAddButton = makeButton ("bankAddButton", (buttonFlags & drawableBankAddButton) != 0, "+", "Create a new empty bank");
    bankRemoveButton = makeButton ("bankRemoveButton", (buttonFlags & drawableBankRemoveButton) != 0, "-", "Delete the highlighted bank");

    presetListBox = addComponent (std::make_unique<PresetListBox> (presetListModel.get(), *this), true);
    presetLoadButton = makeTextButton ("presetLoadButton", "LOAD", "Load the highlighted preset");
    presetSaveButton = makeTextButton ("presetSaveButton", "SAVE", "Save the current state in the highlighted slot");

    // Decided once, and only after userManager is set, since hasFixedSlotCount answers false
    // without it. With a fixed count the pointer stays null for the panel's whole life, so code
    // using it must check.
    if (! hasFixedSlotCount())
        presetAddButton = makeTextButton ("presetAddButton", "ADD", "Store the current state in a new preset at the end");

    presetClearButton = makeButton ("presetClearButton", (buttonFlags & drawablePresetClearButton) != 0, "X",
                                    "Clear the content of the highlighted preset");

    if (userManager != nullptr)
        userManager->addListener (this);

    // The models are switched on only now, when every child exists. The bank rows are then filled
    // before the selection is restored onto them. Virtual hooks reached from this constructor run
    // this class's versions, not those of a subclass, whose part is not built yet.
    bankListModel->setEnabled (true);
    presetListModel->setEnabled (true);
    refreshBankList();
    restoreSelection();
}

PluginPresetManagerComponent::~PluginPresetManagerComponent()
{
    // The selection is stored first, while the lists, their rows and the models still exist.
    storeSelection();
    bankListModel->setEnabled (false);
    presetListModel->setEnabled (false);

    // The manager is not owned and can live longer than the panel; a listener left registered
    // would be called after its deletion.
    if (userManager != nullptr)
        userManager->removeListener (this);

    // The container deletes the lists after this body: they must not reach the models by then.
    bankListBox->setModel (nullptr);
    presetListBox->setModel (nullptr);
    // From here on getCurrentBank answers -1 through its null check.
    bankListModel.reset();
    presetListModel.reset();
}

// Builds the button, registers the panel as its listener so that clicks arrive in buttonClicked,
// and hands ownership to the container. The returned pointer is only a reference to the child.
juce::Button* PluginPresetManagerComponent::makeButton (const juce::String& name, bool drawable,
                                                        const juce::String& text, const juce::String& tooltip)
{
    std::unique_ptr<juce::Button> button;

    if (drawable)
        button = std::make_unique<DrawableButton> (name, juce::DrawableButton::ImageOnButtonBackground);
    else
        button = std::make_unique<juce::TextButton> (name);

    // A JUCE button starts with its component name as its text, so a text button needs its caption
    // set here.
    if (! drawable)
        button->setButtonText (text);

    button->setTooltip (tooltip);
    button->addListener (this);
    return addComponent (std::move (button), true);
}

juce::TextButton* PluginPresetManagerComponent::makeTextButton (const juce::String& name, const juce::String& text,
                                                                const juce::String& tooltip)
{
    // The cast holds because passing false for drawable makes makeButton create a
    // juce::TextButton.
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

// A slots-per-bank value of 0 means that banks have no fixed size; a panel without a user manager
// counts as not fixed too.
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

// Rows and banks are separate numberings. If bankRows holds 0, 2, 3, row 1 gives bank 2 and row 3
// gives -1. A row of -1, JUCE's value for no selection, also gives -1.
int PluginPresetManagerComponent::getBankOfRow (int row) const noexcept
{
    return juce::isPositiveAndBelow (row, bankRows.size()) ? bankRows.getUnchecked (row) : -1;
}

// Indexed by bank number, not by row.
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
    // An override of layoutWidgets called from here can count on a size of at least 1 by 1.
    if (getWidth() >= 1 && getHeight() >= 1)
        layoutWidgets();
}

// At 200 by 400 the bank list spans y 20 to 180, its buttons 180 to 200, the preset list 203 to
// 380 and the preset buttons 380 to 400. An odd height gives its extra pixel to the preset list.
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

    // With 180 pixels left, three buttons get 60 each and two get 90. The load button takes what
    // remains, so a division remainder leaves no gap.
    const auto share = row.getWidth() / (presetAddButton != nullptr ? 3 : 2);

    if (presetAddButton != nullptr)
        presetAddButton->setBounds (row.removeFromRight (juce::jmin (row.getWidth(), share)));

    presetSaveButton->setBounds (row.removeFromRight (juce::jmin (row.getWidth(), share)));
    presetLoadButton->setBounds (row);
}

// For example, rowNameColourId 0x20002320 becomes 0x20002340 when selected. Only the row colours
// have such a pair; the flag colours do not.
juce::Colour PluginPresetManagerComponent::rowColour (int colourId, bool selected) const
{
    return findColour (colourId + (selected ? selectedColourOffset : 0));
}

// Banks count from 0 but are shown from 1. An override that moves the name should keep it clear of
// the 30 pixel number column.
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
    // An empty slot keeps its row and number, drawn at half the alpha of the colours in use.
    const auto empty = userManager->isPresetEmpty (bank, slot);
    const auto alpha = empty ? 0.5f : 1.0f;

    g.setColour (rowColour (rowBackgroundColourId, selected));
    g.fillRect (0, 0, width, height);
    g.setColour (rowColour (rowNumberColourId, selected).withMultipliedAlpha (alpha));
    g.drawText (juce::String (slot + 1) + ".", 0, 0, 30, height, juce::Justification::centredRight, false);
    g.setColour (rowColour (rowNameColourId, selected).withMultipliedAlpha (alpha));
    // Visible flags cost the name 20 pixels: in a row 200 wide it ends at 180, and the star,
    // centred at 190 with an outer radius of 6, starts at 184.
    g.drawText (empty ? juce::String ("<empty>") : userManager->getPresetName (bank, slot),
                35, 0, width - (presetFlagsVisible ? 55 : 35), height, juce::Justification::centredLeft, false);

    if (presetFlagsVisible && ! empty)
    {
        juce::Path star;
        star.addStar ({ (float) (width - 10), (float) (height / 2) }, 5, 3.0f, 6.0f, 0.0f);
        // Only the lowest bit of the flag counts: 0 picks flagClearColourId, 1 the id after it,
        // flagSetColourId.
        g.setColour (findColour (flagClearColourId + (userManager->getPresetFlag (bank, slot) & 1)));
        g.fillPath (star);
    }
}

// Uses the same centre as the star in paintPresetRow, so an override that moves one must move the
// other. The target is a little larger than the star: in a row of 200 by 20, x 183 at y 10 is 7
// away and hits, x 182 is 8 away and misses. Whether the slot is filled or flags are visible is
// not tested here.
bool PluginPresetManagerComponent::isOnPresetFlag (juce::Point<int> positionInRow, int rowWidth, int rowHeight)
{
    const auto distance = positionInRow.toFloat().getDistanceFrom ({ (float) (rowWidth - 10), (float) (rowHeight / 2) });
    return (int) distance < 8;
}

} // namespace zt
