/*
 * Opens the banks and presets panel of a toolbar and checks its layout, its look, the rows it
 * selects and the ways it closes. The fixture first fills the user database so that two banks have
 * at least three presets each, named after their position, and the tests then tell from the
 * current preset's name what was loaded or stored. Questions and messages from the view go to a
 * recording responder, so no test waits for a dialog. The toolbar lives on the fixture's editor
 * and must go before it.
 */
#include "framework_ui/BankListBox.h"
#include "framework_ui/PresetDirtyIndicator.h"
#include "framework_ui/PresetListBox.h"
#include "framework_ui/PresetManagerResponder.h"
#include "product_ui/QorsAlertWindowLookAndFeel.h"
#include "product_ui/QorsPopupMenuLookAndFeel.h"
#include "product_ui/QorsToolbar.h"
#include "product_ui/QorsToolbarBanksAndPresetsPanel.h"
#include "tests/framework_ui/WidgetTestSupport.h"
#include "tests/product_ui/QorsEditorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace qs::test;

/** Answers every box of the view with its first button and records the titles. */
class AnsweringResponder : public zt::PresetManagerResponder
{
public:
    bool askTwoButtons (const juce::String& title, const juce::String&, const juce::String&, const juce::String&, juce::Component*) override
    {
        titles.add (title);
        // The store case in LoadsAndStoresCloseThePanel needs this yes, because it writes to an
        // occupied slot.
        return true;
    }

    void showMessage (const juce::String& title, const juce::String&, const juce::String&, juce::Component*) override { titles.add (title); }

    juce::StringArray titles;
};

/** A banks-mode toolbar at the top of a started editor, over a user database of two banks. */
class QorsBanksPanelTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        auto options = QorsEditor::Options().withPresetMenuButtonWidth (260);
        options.banksMode = true;
        startEditor (options);

        presets = zt::PluginResources::getInstance()->getUserPresetManager();
        toolbar = std::make_unique<QorsToolbar> (*editor);
        toolbar->setBounds (0, 0, 930, 40);
        editor->addAndMakeVisible (*toolbar);

        while (presets->getNumBanks() < 2)
            ASSERT_TRUE (presets->insertBank (presets->getNumBanks(), "Bank " + juce::String (presets->getNumBanks()), {}, true));

        // Counting starts at what the bank already holds, so a bank with one preset gets slots 1
        // and 2 only. The name carries the position: bank 1, slot 2 becomes "p12".
        for (int bank = 0; bank < 2; ++bank)
            for (int slot = presets->getNumPresets (bank); slot < 3; ++slot)
            {
                ASSERT_TRUE (presets->insertEmptyPreset (bank, slot, true));
                // Storing and loading report errors as text, so an empty string means success.
                ASSERT_EQ (core->storePreset (*presets, bank, slot, "p" + juce::String (bank) + juce::String (slot)), juce::String());
            }
    }

    void TearDown() override
    {
        // The toolbar is a child of the editor and its view was given the address of the
        // responder, so it is destroyed while both still exist.
        toolbar.reset();
        EditorFixture::TearDown();
    }

    QorsToolbar::PresetManagerComponent& open()
    {
        toolbar->showBanksAndPresetsPanel_();
        auto* panel = toolbar->getBanksPanel_();
        EXPECT_NE (panel, nullptr);
        // Set on every opening, before a test can load or store anything through the view.
        panel->getView().setResponder (&responder);
        return panel->getView();
    }

    // A failed assertion returns from this helper only; the calling test goes on.
    void load (int bank, int slot) { ASSERT_EQ (core->loadPreset (*presets, bank, slot), juce::String()); }
    juce::String currentName() { return core->getCurrentSetup()->getSourcePresetName(); }

    zt::PresetManager* presets = nullptr;
    std::unique_ptr<QorsToolbar> toolbar;
    AnsweringResponder responder;
};
} // namespace

// The 500 x 400 panel holds a 498 x 398 view: two columns under their labels and a row of buttons at the bottom.
TEST_F (QorsBanksPanelTest, LaysOutTheViewInTwoColumns)
{
    auto& view = open();
    EXPECT_EQ (toolbar->getBanksPanel_()->getBounds().getWidth(), 500);
    EXPECT_EQ (toolbar->getBanksPanel_()->getBounds().getHeight(), 400);
    EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (1, 1, 498, 398));

    // The bounds add up to the view's 498 x 398. Across, 244 for the banks, a gap of 5 and 249 for
    // the presets make 498. Down, the label's 24 and the list's 349 end at 373, then one free
    // pixel and the 24 of the buttons make 398. The buttons are one pixel apart too: 112 + 1 + 111
    // + 1 + 24 = 249 under the presets, 219 + 1 + 24 = 244 under the banks.
    const struct { const char* what; juce::Component& widget; juce::Rectangle<int> bounds; } table[] {
        { "banks label", view.getBanksLabel(), { 0, 0, 244, 24 } },
        { "presets label", view.getPresetsLabel(), { 249, 0, 249, 24 } },
        { "bank list", view.getBankListBox(), { 0, 24, 244, 349 } },
        { "preset list", view.getPresetListBox(), { 249, 24, 249, 349 } },
        { "bank add", view.getBankAddButton(), { 0, 374, 219, 24 } },
        { "bank remove", view.getBankRemoveButton(), { 220, 374, 24, 24 } },
        { "preset clear", view.getPresetClearButton(), { 474, 374, 24, 24 } },
        { "preset save", view.getPresetSaveButton(), { 362, 374, 111, 24 } },
        { "preset load", view.getPresetLoadButton(), { 249, 374, 112, 24 } },
        { "loaded preset label", view.getLoadedPresetLabel(), { 0, 0, 0, 0 } },
        { "dirty dot", view.getPresetDirtyIndicator(), { 0, 0, 0, 0 } },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.what);
        EXPECT_EQ (row.widget.getBounds(), row.bounds);
    }

    EXPECT_FALSE (view.getLoadedPresetLabel().isVisible());
    EXPECT_FALSE (view.getPresetDirtyIndicator().isVisible());
}

// The view wears the family's look: labels, fonts, row colours, trash icons, menus and dialogs.
TEST_F (QorsBanksPanelTest, WearsTheFamilyLook)
{
    auto& view = open();
    EXPECT_EQ (view.getBanksLabel().getText(), "BANKS");
    EXPECT_EQ (view.getPresetsLabel().getText(), "PRESETS");
    EXPECT_EQ (view.getBanksLabel().findColour (juce::Label::textColourId), juce::Colour (0xffbcbbb5));
    EXPECT_EQ (view.getBankAddButton().getButtonText(), "ADD");
    EXPECT_NE (dynamic_cast<juce::DrawableButton*> (&view.getBankRemoveButton()), nullptr);
    EXPECT_NE (dynamic_cast<juce::DrawableButton*> (&view.getPresetClearButton()), nullptr);
    EXPECT_NE (dynamic_cast<juce::DrawableButton&> (view.getPresetClearButton()).getNormalImage(), nullptr);
    EXPECT_FALSE (view.arePresetFlagsVisible());
    EXPECT_EQ (view.getBankListBox().getRowHeight(), 24);
    EXPECT_EQ (view.getPresetListBox().getRowHeight(), 24);
    EXPECT_EQ (view.findColour (zt::PluginPresetManagerComponent::dropMarkerColourId), juce::Colour (0xffeb6046));
    EXPECT_EQ (view.menuLookAndFeel, &QorsPopupMenuLookAndFeel::getInstance());
    ASSERT_NE (view.dialogParent, nullptr);
    EXPECT_EQ (&view.dialogParent->getLookAndFeel(), &QorsAlertWindowLookAndFeel::getInstance());
    EXPECT_FALSE (view.dialogParent->isVisible());

    // Rows leave one pixel of the black list background between them.
    auto& list = view.getBankListBox();
    list.selectRow (0);
    const auto snapshot = list.createComponentSnapshot (list.getLocalBounds());
    // With rows 24 high, y 10 lies in the selected row 0, y 23 is that row's last line and so the
    // gap, and y 34 lies in the unselected row 1, which starts at 24.
    EXPECT_EQ (snapshot.getPixelAt (150, 10), juce::Colour (0xffeb6046));
    EXPECT_EQ (snapshot.getPixelAt (150, 23), juce::Colour (0xff000000));
    EXPECT_EQ (snapshot.getPixelAt (150, 34), juce::Colour (0xff282828));
}

// The panel is built once and opens below the preset-menu button, on the then-current preset.
TEST_F (QorsBanksPanelTest, OpensOnTheCurrentPreset)
{
    load (1, 2);
    auto& view = open();
    auto* panel = toolbar->getBanksPanel_();
    EXPECT_TRUE (toolbar->getBanksOverlay_().isVisible());
    EXPECT_EQ (toolbar->getBanksOverlay_().getBounds(), editor->getLocalBounds());
    EXPECT_EQ (panel->getPosition(), juce::Point<int> (102, 35));
    EXPECT_EQ (view.getBankListBox().getSelectedRow(), 1);
    EXPECT_EQ (view.getPresetListBox().getSelectedRow(), 2);

    // Hiding the overlay by hand makes the second opening show it again. The same view and panel
    // addresses prove that nothing was rebuilt, and the new rows 0 and 1 that the selection is
    // refreshed at each opening.
    toolbar->getBanksOverlay_().setVisible (false);
    load (0, 1);
    EXPECT_EQ (&open(), &view);
    EXPECT_EQ (toolbar->getBanksPanel_(), panel);
    EXPECT_EQ (view.getBankListBox().getSelectedRow(), 0);
    EXPECT_EQ (view.getPresetListBox().getSelectedRow(), 1);
}

// A press on the overlay beside the panel hides the panel, the release the overlay; nothing is loaded.
TEST_F (QorsBanksPanelTest, AClickBesideThePanelClosesIt)
{
    load (0, 0);
    MouseDriver mouse (*editor);
    open();
    auto* panel = toolbar->getBanksPanel_();

    // The panel starts at (102, 35) and is 500 x 400, so it ends before x 602 and y 435; this
    // point is outside it but still on the overlay. The overlay must outlast the press, since the
    // release is what hides it.
    mouse.down ({ 800.0f, 500.0f }, MouseDriver::left());
    EXPECT_FALSE (panel->isVisible());
    EXPECT_TRUE (toolbar->getBanksOverlay_().isVisible());
    mouse.up ({ 800.0f, 500.0f });
    EXPECT_FALSE (toolbar->getBanksOverlay_().isVisible());
    EXPECT_EQ (currentName(), "p00");

    // A press on the panel itself leaves it open.
    open();
    // Without the wait this press could count as the second half of a double click with the one
    // before.
    MouseDriver::waitPastDoubleClick();
    // Less the panel's position and its border of 1, this is (197, 10) in the view, on the banks
    // label and above both lists, so no row is hit.
    mouse.click ({ 300.0f, 46.0f }, MouseDriver::left());
    EXPECT_TRUE (panel->isVisible());
    EXPECT_TRUE (toolbar->getBanksOverlay_().isVisible());
}

// Loading or storing from the view closes the panel, a failed load too.
TEST_F (QorsBanksPanelTest, LoadsAndStoresCloseThePanel)
{
    struct Case
    {
        const char* what;
        std::function<void (QorsToolbar::PresetManagerComponent&)> action;
        juce::String name;
    };

    // Four bytes that are no preset, put straight into slot 2 of bank 0, make the later load of
    // that slot fail.
    juce::MemoryBlock junk ("junk", 4);
    ASSERT_TRUE (presets->setPresetContent (0, 2, junk, true));

    // The order matters, as each case starts from the preset the one before left current. Storing
    // after "p11" was loaded makes "p10" current, so the target slot keeps its name, and the
    // failed load must leave "p10" in place.
    const std::vector<Case> cases {
        { "load", [] (auto& view) { view.loadPreset (1, 1); }, "p11" },
        { "store", [] (auto& view) { view.savePresetToSlot (1, 0); }, "p10" },
        { "failed load", [] (auto& view) { view.loadPreset (0, 2); }, "p10" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& view = open();
        ASSERT_TRUE (toolbar->getBanksOverlay_().isVisible());
        c.action (view);
        EXPECT_FALSE (toolbar->getBanksOverlay_().isVisible());
        EXPECT_EQ (currentName(), c.name);
    }

    // The plain load asks nothing, the store asks before overwriting, and the failed load shows
    // the warning, in that order.
    EXPECT_EQ (responder.titles.joinIntoString (" "), "Overwriting preset Warning");
}
