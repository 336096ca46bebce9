/*
 * Tests the preset manager panel against a user database: its layout, its painted rows, its
 * selection and how it follows changes to banks and presets. A case fills the database, builds the
 * panel and compares selected rows, widget bounds or pixels. The selection is kept in the core's
 * properties, so destroying a panel and building another on the same core is how restoring is
 * checked. Rows and bank indices are the same number only while no bank is hidden, and one case is
 * built around that difference.
 */
#include "framework_ui/PresetDirtyIndicator.h"
#include "tests/framework_ui/PresetPanelTestSupport.h"

#include <vector>

namespace
{
using qs::test::FixedSlotPanelTest;
using qs::test::PresetPanelTest;

// One row of a layout table: the name a widget is found by and its bounds within its parent.
struct Bounds
{
    const char* widget;
    juce::Rectangle<int> expected;
};

void expectLayout (zt::PluginPresetManagerComponent& panel, const std::vector<Bounds>& table)
{
    for (const auto& row : table)
    {
        SCOPED_TRACE (row.widget);
        auto* widget = panel.findComponent (row.widget);
        // A failed ASSERT leaves only this helper: the remaining rows are skipped, while the
        // calling case goes on.
        ASSERT_NE (widget, nullptr);
        EXPECT_EQ (widget->getBounds(), row.expected);
    }
}

/** The colour at a point of one painted row. */
juce::Colour pixelOfPresetRow (zt::PluginPresetManagerComponent& panel, int bank, int slot, juce::Point<int> point, bool selected = false)
{
    // As large as the row painted into it and cleared first, so a point that the row leaves
    // unpainted reads as transparent and not as a leftover colour.
    juce::Image image (juce::Image::ARGB, 200, 20, true);
    juce::Graphics g (image);
    panel.paintPresetRow (g, bank, slot, 200, 20, selected, true);
    return image.getPixelAt (point.x, point.y);
}
} // namespace

// The 200 x 300 panel halves its height between the lists; the preset
// buttons fill the row under the preset list from the right.
TEST_F (PresetPanelTest, LaysOutTheTwoListsAndTheirButtons)
{
    auto& shown = makePanel();
    // Down the panel: the bank list ends at 20 + 110 = 130, its buttons at 150, and after a gap of
    // 3 the preset list runs from 153 to 280. In the last row the clear button takes 20 of the 200
    // pixels and the other three share 180, 60 each.
    expectLayout (shown, { { "loadedPresetLabel", { 0, 0, 190, 20 } },
                           { "presetDirtyIndicator", { 190, 5, 10, 10 } },
                           { "bankListBox", { 0, 20, 200, 110 } },
                           { "bankAddButton", { 0, 130, 100, 20 } },
                           { "bankRemoveButton", { 100, 130, 100, 20 } },
                           { "presetListBox", { 0, 153, 200, 127 } },
                           { "presetClearButton", { 180, 280, 20, 20 } },
                           { "presetAddButton", { 120, 280, 60, 20 } },
                           { "presetSaveButton", { 60, 280, 60, 20 } },
                           { "presetLoadButton", { 0, 280, 60, 20 } } });
}

TEST_F (FixedSlotPanelTest, LaysOutWithoutAnAddButton)
{
    auto& shown = makePanel();
    // This getter returns a pointer because the button may not exist, so callers have to check it
    // for null.
    EXPECT_EQ (shown.getPresetAddButton(), nullptr);
    EXPECT_EQ (shown.findComponent ("presetAddButton"), nullptr);
    // Without the add button two buttons share the 180 pixels, 90 each.
    expectLayout (shown, { { "presetClearButton", { 180, 280, 20, 20 } },
                           { "presetSaveButton", { 90, 280, 90, 20 } },
                           { "presetLoadButton", { 0, 280, 90, 20 } } });
}

// The flag bits choose drawable buttons; clear bits give the text buttons "X", "+" and "-".
TEST_F (PresetPanelTest, FlagsMakeDrawableButtons)
{
    // 5 sets the bits 1 and 4 and leaves 2 clear, so one value shows both outcomes: the clear and
    // remove buttons become drawable while the bank's add button keeps its text.
    for (int flags : { 0, 5 })
    {
        SCOPED_TRACE (flags);
        zt::PluginPresetManagerComponent flagged ("panel", core.get(), flags);
        EXPECT_EQ (dynamic_cast<juce::DrawableButton*> (&flagged.getPresetClearButton()) != nullptr, flags == 5);
        EXPECT_EQ (dynamic_cast<juce::DrawableButton*> (&flagged.getBankAddButton()) != nullptr, false);
        EXPECT_EQ (dynamic_cast<juce::DrawableButton*> (&flagged.getBankRemoveButton()) != nullptr, flags == 5);
        EXPECT_EQ (flagged.getBankAddButton().getButtonText(), "+");

        if (flags == 0)
        {
            EXPECT_EQ (flagged.getPresetClearButton().getButtonText(), "X");
            EXPECT_EQ (flagged.getBankRemoveButton().getButtonText(), "-");
        }
    }
}

// The star counts as hit strictly within 8 pixels of its centre, the distance cut to whole pixels.
TEST_F (PresetPanelTest, StarHitAreaReachesSevenPixels)
{
    auto& shown = makePanel();
    // The centre lies 10 pixels from the right edge at half the row height, here (190, 10). The
    // point (195, 16) is 5 and 6 away, a distance of 7.8 that is cut to 7 and hits; (196, 16) is 6
    // and 6 away, 8.5 cut to 8, and misses.
    const struct { juce::Point<int> point; bool hit; } cases[] {
        { { 190, 10 }, true }, { { 197, 10 }, true }, { { 198, 10 }, false },
        { { 183, 10 }, true }, { { 182, 10 }, false }, { { 190, 17 }, true }, { { 195, 16 }, true }, { { 196, 16 }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.point.toString());
        EXPECT_EQ (shown.isOnPresetFlag (c.point, 200, 20), c.hit);
    }
}

// A filled slot shows its star in the flag's colour; an empty one shows "<empty>",
// its number at half alpha and no star; hidden flags take the star away.
TEST_F (PresetPanelTest, PaintsEmptySlotsAndFlagStars)
{
    // The empty name makes the third slot an empty one.
    addBank ("Bank", { "plain", "flagged", "" });
    user->setPresetFlag (0, 1, 1, true);
    auto& shown = makePanel();
    // Only the colour of a clear flag is changed; the flagged slot is expected in the colour the
    // panel has by default.
    shown.setColour (zt::PluginPresetManagerComponent::flagClearColourId, juce::Colours::green);
    // A known row colour, so a star that is not drawn reads as exactly white.
    shown.setColour (zt::PluginPresetManagerComponent::rowBackgroundColourId, juce::Colours::white);
    const juce::Point<int> star { 190, 10 };

    EXPECT_EQ (pixelOfPresetRow (shown, 0, 0, star), juce::Colours::green);
    EXPECT_EQ (pixelOfPresetRow (shown, 0, 1, star), juce::Colour (0xffffa500));
    EXPECT_EQ (pixelOfPresetRow (shown, 0, 2, star), juce::Colours::white);

    shown.setPresetFlagsVisible (false);
    EXPECT_EQ (pixelOfPresetRow (shown, 0, 1, star), juce::Colours::white);

    // The number of an empty slot is drawn at half alpha: no pixel of it is darker than mid grey.
    juce::Image empty (juce::Image::ARGB, 200, 20, true), filled (juce::Image::ARGB, 200, 20, true);
    {
        // Both contexts end with this block, before any pixel is read.
        juce::Graphics g (empty);
        shown.paintPresetRow (g, 0, 2, 200, 20, false, true);
        juce::Graphics h (filled);
        shown.paintPresetRow (h, 0, 0, 200, 20, false, true);
    }

    float darkestEmpty = 1.0f, darkestFilled = 1.0f;

    // Only the left 30 columns are scanned, where the slot's number is drawn, so the star and most
    // of the name stay out of the measurement.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
        {
            darkestEmpty = juce::jmin (darkestEmpty, empty.getPixelAt (x, y).getBrightness());
            darkestFilled = juce::jmin (darkestFilled, filled.getPixelAt (x, y).getBrightness());
        }

    // Shows that the scanned area does contain dark text; without it the check on the empty slot
    // would also pass on a blank area.
    EXPECT_LT (darkestFilled, 0.2f);
    // Black at half alpha over white comes out near 0.5, and the bound leaves a little room below
    // that.
    EXPECT_GE (darkestEmpty, 0.45f);
}

// The selection lives in the core's properties: a panel built again shows the same rows.
TEST_F (PresetPanelTest, SelectionSurvivesANewPanel)
{
    addBank ("A", { "a0", "a1" });
    addBank ("B", { "b0", "b1", "b2" });
    auto& first = makePanel();
    // Each bank remembers its own preset row: slot 2 is chosen in B, then slot 1 in A, and B is
    // selected again so that it is the bank to restore.
    first.getBankListBox().selectRow (1);
    first.getPresetListBox().selectRow (2);
    first.getBankListBox().selectRow (0);
    first.getPresetListBox().selectRow (1);
    first.getBankListBox().selectRow (1);

    makePanel();
    EXPECT_EQ (selectedBankRow(), 1);
    EXPECT_EQ (selectedPresetRow(), 2);
    // Checked through panel because first refers to the earlier one. Going to A must bring back
    // A's slot 1, not the slot last seen in B.
    panel->getBankListBox().selectRow (0);
    EXPECT_EQ (selectedPresetRow(), 1);
}

// What the core's properties hold decides the first selection.
TEST_F (PresetPanelTest, RestoresFromTheCoreProperties)
{
    addBank ("A", { "a0", "a1", "a2" });
    addBank ("B", { "b0" });
    addBank ("C", {});
    // The properties remember presets by database id and not by position, so the table translates
    // bank and slot into ids.
    const auto id = [this] (int bank, int slot) { return juce::var (user->getPresetId (bank, slot)); };

    struct Case
    {
        const char* what;
        juce::var lastSelectedBank;
        juce::Array<juce::var> ids;
        int bankRow, presetRow, presetRows;
    };

    // Bank 5 does not exist among three, so nothing is selected and no presets are listed. The ids
    // are tried from the start of the array: 999999 matches nothing and the next one selects slot
    // 1, while of two ids from the same bank the first decides, giving slot 2.
    const std::vector<Case> cases {
        { "bank beyond the count", 5, {}, -1, -1, 0 },
        { "unknown id is skipped", 0, { juce::var ((juce::int64) 999999), id (0, 1) }, 0, 1, 3 },
        { "the id nearer the start wins", 0, { id (0, 2), id (0, 0) }, 0, 2, 3 },
        { "no bank stored: first row", juce::var(), {}, 0, -1, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The old panel goes before the properties are cleared, so nothing it does while closing
        // can end up in the values prepared for this row.
        panel.reset();
        auto& properties = core->getProperties();
        properties.clear();

        // The property is left out altogether for the case without a stored bank.
        if (! c.lastSelectedBank.isVoid())
            properties.set ("lastSelectedBank", c.lastSelectedBank);

        properties.set ("presetsSelectedInBanks", c.ids);
        makePanel();
        EXPECT_EQ (selectedBankRow(), c.bankRow);
        EXPECT_EQ (selectedPresetRow(), c.presetRow);
        EXPECT_EQ (panel->getPresetRows().size(), c.presetRows);
    }
}

// "lastSelectedBank" holds a bank index, also where hidden banks make rows and banks differ.
TEST_F (PresetPanelTest, TheRememberedBankIsABankIndexWhateverTheRows)
{
    // A panel that hides its first bank, and lists its banks once it is built.
    struct HidingPanel : public zt::PluginPresetManagerComponent
    {
        // Virtual calls made while the base class is being constructed do not reach the override
        // below, so the list is built again here, where the first bank is really hidden. The
        // selection is restored after that, because it needs the final rows.
        explicit HidingPanel (zt::PluginCore* owner) : zt::PluginPresetManagerComponent ("panel", owner, 0)
        {
            refreshBankList();
            restoreSelection();
        }

        // Hides bank 0, so row 0 shows bank 1 and row 1 shows bank 2.
        bool isBankShown (int bank) override { return bank != 0; }
    };

    addBank ("Hidden", { "h0" });
    addBank ("B", { "b0" });
    addBank ("C", { "c0", "c1" });
    core->getProperties().clear();

    const auto makeHidingPanel = [this]
    {
        panel.reset();
        panel = std::make_unique<HidingPanel> (core.get());
        panel->setResponder (&responder);
        panel->setSize (200, 300);
    };

    makeHidingPanel();
    panel->getBankListBox().selectRow (1);
    // The rows are B and C, so row 1 stands for bank 2; a stored row number would read 1 here.
    EXPECT_EQ (core->getProperties()["lastSelectedBank"], juce::var (2)) << "selecting the row of C";

    panel.reset();
    EXPECT_EQ (core->getProperties()["lastSelectedBank"], juce::var (2)) << "closing the panel";

    makeHidingPanel();
    EXPECT_EQ (selectedBankRow(), 1) << "C's row again";
    // C has two presets and B only one, so the count also tells whose presets are listed.
    EXPECT_EQ (panel->getPresetRows().size(), 2);
}

// Without a stored bank the panel selects the preset the current state came from.
TEST_F (PresetPanelTest, SelectsTheSourcePresetAndShowsItsName)
{
    addBank ("A", { "a0" });
    addBank ("B", { "b0", "b1" });
    // Makes b1 the source of the current state; the panel built below has no stored bank to go by
    // and must find this one.
    ASSERT_EQ (core->loadPreset (*user, 1, 1), juce::String());
    core->setDirty (true, true);

    auto& shown = makePanel();
    EXPECT_EQ (selectedBankRow(), 1);
    EXPECT_EQ (selectedPresetRow(), 1);
    EXPECT_EQ (shown.getLoadedPresetLabel().getText(), "b1");
    EXPECT_TRUE (shown.getPresetDirtyIndicator().isVisible());

    shown.getBankListBox().selectRow (0);
    // The id belongs to the other bank, so the call has to change the bank row as well as the
    // preset row.
    shown.selectPresetById (juce::String (user->getPresetId (1, 0)));
    EXPECT_EQ (selectedBankRow(), 1);
    EXPECT_EQ (selectedPresetRow(), 0);

    // Neither an id that no preset has nor an empty one may disturb the current selection.
    shown.selectPresetById ("424242");
    shown.selectPresetById ({});
    EXPECT_EQ (selectedPresetRow(), 0);
}

// The lists follow the database only through its notifications.
TEST_F (PresetPanelTest, FollowsDatabaseNotifications)
{
    addBank ("A", { "a0", "a1" });
    addBank ("B", { "b0" });
    addBank ("C", { "c0", "c1", "c2" });
    auto& shown = makePanel();

    // The steps build on each other: each one starts from the banks and the selection the one
    // before it left, so they cannot be reordered or run alone.
    struct Step
    {
        const char* what;
        std::function<void()> change;
        int bankRow, presetRow;
        std::string banks;
    };

    // After slot 2 of three is deleted, the selection falls back to slot 1, the last one left.
    // Deleting N at row 1 moves A into that row and selects it without a preset, but deleting B at
    // the end leaves nothing to move up, hence -1. Reopening brings back row 0 and its slot 0,
    // remembered from before the database was closed.
    const std::vector<Step> steps {
        { "select C, slot 2", [&] { shown.getBankListBox().selectRow (2); shown.getPresetListBox().selectRow (2); }, 2, 2, "A,B,C" },
        { "a preset of C deleted", [&] { user->deletePreset (2, 2, true, true); }, 2, 1, "A,B,C" },
        { "a preset inserted into C is selected", [&] { user->insertEmptyPreset (2, 0, true); }, 2, 0, "A,B,C" },
        { "C moved to the top stays selected", [&] { user->moveBank (2, 0, true); }, 0, 0, "C,A,B" },
        { "a new bank is selected", [&] { user->insertBank (1, "N", {}, true); }, 1, -1, "C,N,A,B" },
        { "deleting it selects the next one", [&] { user->deleteBank (1, true); }, 1, -1, "C,A,B" },
        { "deleting the last bank selects none", [&] { shown.getBankListBox().selectRow (2); user->deleteBank (2, true); }, -1, -1, "C,A" },
        { "closing empties the lists", [&] { shown.getBankListBox().selectRow (0); user->close(); }, -1, -1, "" },
        { "opening restores the rows", [&] { user->open (true, true); }, 0, 0, "C,A" },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        // No message loop runs between a change and its checks, so the panel has to update within
        // the notification itself.
        step.change();
        EXPECT_EQ (selectedBankRow(), step.bankRow);
        EXPECT_EQ (selectedPresetRow(), step.presetRow);
        EXPECT_EQ (banks(), step.banks);
        // Holds while the database is closed too, when both sides have to agree on no banks.
        EXPECT_EQ (shown.getBankRows().size(), user->getNumBanks());
    }
}
