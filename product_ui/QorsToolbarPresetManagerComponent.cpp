/*
 * Styles and arranges the widgets that the framework's preset manager base class owns. The
 * constructor sets colours, fonts, looks and icons once; layoutWidgets() then places the widgets
 * from the current size alone, and the two row painters adjust the font and height before handing
 * over to the base. The look-and-feel objects for the scroll bars and buttons are members that the
 * widgets only point to, so the destructor detaches them before they go.
 */
#include "product_ui/QorsToolbarPresetManagerComponent.h"

#include "framework/resources/PluginResources.h"
#include "framework/resources/StuffRepository.h"
#include "framework_ui/BankListBox.h"
#include "framework_ui/PresetDirtyIndicator.h"
#include "framework_ui/PresetListBox.h"
#include "product_ui/QorsLookAndFeelPalette.h"
#include "product_ui/QorsPopupMenuLookAndFeel.h"

namespace
{
constexpr float rowFontHeight = 18.0f;
// Of a 24-pixel button height this ratio makes 14 pixels.
constexpr float buttonTextHeightRatio = 0.5833333f;
constexpr int scrollBarThickness = 8;
constexpr int flatScrollBarWidth = 12;
constexpr int trashEdgeIndent = 5;

// Gives the button the shared trash drawable. A button that is not a DrawableButton is left as it
// was, and with no resources or no drawable only the edge indent is set.
void showTrashIcon (juce::Button& button)
{
    auto* drawableButton = dynamic_cast<juce::DrawableButton*> (&button);
    auto* resources = zt::PluginResources::getInstance();
    auto* repository = resources != nullptr ? resources->getStuffRepository() : nullptr;
    const auto* trash = repository != nullptr ? repository->getDrawable ("/vector/trash") : nullptr;

    if (drawableButton == nullptr)
        return;

    drawableButton->setEdgeIndent (trashEdgeIndent);

    // DrawableButton needs a normal image, so a missing drawable must not reach setImages(), which
    // makes its own copies of what it gets.
    if (trash != nullptr)
        drawableButton->setImages (trash);
}
} // namespace

QorsToolbar::PresetManagerComponent::PresetManagerComponent (zt::PluginCore* coreToShow)
    : zt::PluginPresetManagerComponent ("PresetManagerComponent", coreToShow, viewFlags),
      rowFont (QorsLookAndFeelPalette::getFont (QorsLookAndFeelPalette::regularFace, rowFontHeight)),
      scrollBarLookAndFeel (flatScrollBarWidth, { 1, 1, 1, 1 }, false, { 0.0f, 0.0f, 0.0f, 0.0f })
{
    using Palette = QorsLookAndFeelPalette;

    scrollBarLookAndFeel.setColour (juce::ScrollBar::thumbColourId, Palette::fill);
    // White laid over the thumb: alpha 0x1a is about 10 percent for hovering, 0x33 is 20 percent
    // for pressing.
    scrollBarLookAndFeel.setColour (vaxo::FlatScrollBarLookAndFeel::thumbOverOverlay, juce::Colour (0x1affffff));
    scrollBarLookAndFeel.setColour (vaxo::FlatScrollBarLookAndFeel::thumbDownOverlay, juce::Colour (0x33ffffff));
    buttonLookAndFeel.setTextHeightRatio (buttonTextHeightRatio);

    setColour (dropMarkerColourId, Palette::accent);
    setColour (rowBackgroundColourId, Palette::fill);
    setColour (rowNameColourId, Palette::text);
    setColour (rowNumberColourId, Palette::text);
    setColour (selectedRowBackgroundColourId, Palette::accent);
    setColour (selectedRowNameColourId, Palette::textOnAccent);
    setColour (selectedRowNumberColourId, Palette::textOnAccent);
    // A shared instance rather than a member, so the destructor has no need to detach it.
    menuLookAndFeel = &QorsPopupMenuLookAndFeel::getInstance();

    for (auto* label : { &banksLabel, &presetsLabel })
    {
        label->setFont (Palette::getFont (Palette::semiboldFace, rowFontHeight));
        label->setColour (juce::Label::textColourId, Palette::text);
        addAndMakeVisible (label);
    }

    setPresetFlagsVisible (false);

    // Zero size as well as hidden: layoutWidgets() does not place these two, so making one visible
    // again would not by itself bring it back. The casts give the loop one common pointer type.
    for (auto* hidden : { static_cast<juce::Component*> (&getLoadedPresetLabel()), static_cast<juce::Component*> (&getPresetDirtyIndicator()) })
    {
        hidden->setSize (0, 0);
        hidden->setVisible (false);
    }

    for (auto* list : { static_cast<juce::ListBox*> (&getBankListBox()), static_cast<juce::ListBox*> (&getPresetListBox()) })
    {
        list->setRowHeight (rowHeight);
        list->setColour (juce::ListBox::backgroundColourId, Palette::background);
        list->getViewport()->setScrollBarThickness (scrollBarThickness);
        list->getVerticalScrollBar().setLookAndFeel (&scrollBarLookAndFeel);
    }

    getBankAddButton().setButtonText ("ADD");

    // JUCE does not take ownership of a look, so each one set here has to be cleared in the
    // destructor.
    for (auto* button : styledButtons())
        button->setLookAndFeel (&buttonLookAndFeel);

    showTrashIcon (getBankRemoveButton());
    showTrashIcon (getPresetClearButton());
}

QorsToolbar::PresetManagerComponent::~PresetManagerComponent()
{
    // The looks are members, gone before the base's widgets: nothing may point at them then.
    getBankListBox().getVerticalScrollBar().setLookAndFeel (nullptr);
    getPresetListBox().getVerticalScrollBar().setLookAndFeel (nullptr);

    for (auto* button : styledButtons())
        button->setLookAndFeel (nullptr);
}

// The constructor and the destructor both go through this list, so a button added here gets the
// look and also loses it in time.
juce::Array<juce::Button*> QorsToolbar::PresetManagerComponent::styledButtons()
{
    return { &getBankAddButton(), &getBankRemoveButton(), &getPresetLoadButton(), &getPresetSaveButton(), &getPresetClearButton() };
}

// Two columns with a five-pixel gutter, each with a label, a list and a row of buttons. For a view
// of 498 by 398, middle is 249, the bank column is 244 wide and the preset column 249.
void QorsToolbar::PresetManagerComponent::layoutWidgets()
{
    const auto width = getWidth(), height = getHeight();
    const auto middle = width / 2;
    const auto bankColumn = middle - 5;
    const auto presetColumn = width - middle;

    banksLabel.setBounds (0, 0, bankColumn, rowHeight);
    presetsLabel.setBounds (middle, 0, presetColumn, rowHeight);

    // 49 is the label row, the button row and one pixel between list and buttons: at height 398
    // the list is 349 high, ends at 373, and the buttons start at 374.
    const auto listHeight = juce::jmax (0, height - 49);
    getBankListBox().setBounds (0, rowHeight, bankColumn, listHeight);
    getPresetListBox().setBounds (middle, rowHeight, presetColumn, listHeight);

    const auto y = height - rowHeight;
    const auto removeWidth = juce::jmin (bankColumn, rowHeight);
    getBankRemoveButton().setBounds (bankColumn - removeWidth, y, removeWidth, rowHeight);
    getBankAddButton().setBounds (0, y, juce::jmax (0, bankColumn - removeWidth - 1), rowHeight);

    const auto clearWidth = juce::jmin (presetColumn, rowHeight);
    getPresetClearButton().setBounds (width - clearWidth, y, clearWidth, rowHeight);

    // What remains for load and save after the clear button and a one-pixel gap. With a column of
    // 249, rest is 224, save gets 111 and load 112, with one pixel between them. The jmax calls
    // keep narrow views from producing negative widths here.
    const auto rest = juce::jmax (0, presetColumn - clearWidth - 1);
    const auto saveWidth = juce::jmin (rest, (rest - 1) / 2);
    getPresetSaveButton().setBounds (middle + rest - saveWidth, y, saveWidth, rowHeight);
    getPresetLoadButton().setBounds (middle, y, juce::jmax (0, rest - saveWidth - 1), rowHeight);
}

void QorsToolbar::PresetManagerComponent::paintBankRow (juce::Graphics& g, int bank, int width, int height,
                                                         bool selected, bool enabled, int row)
{
    // One pixel of the list's background stays between rows.
    g.setFont (rowFont);
    zt::PluginPresetManagerComponent::paintBankRow (g, bank, width, height - 1, selected, enabled, row);
}

void QorsToolbar::PresetManagerComponent::paintPresetRow (juce::Graphics& g, int bank, int slot, int width, int height,
                                                           bool selected, bool enabled)
{
    // The font is set before the base draws, and the base gets one pixel less height, so a
    // 24-pixel row is painted 23 high.
    g.setFont (rowFont);
    zt::PluginPresetManagerComponent::paintPresetRow (g, bank, slot, width, height - 1, selected, enabled);
}
