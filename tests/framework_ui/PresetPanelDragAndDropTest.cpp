#include "tests/framework_ui/PresetPanelTestSupport.h"

#include <vector>

namespace
{
using SourceDetails = juce::DragAndDropTarget::SourceDetails;

class DragAndDropTest : public qs::test::PresetPanelTest
{
protected:
    explicit DragAndDropTest (int slotsPerBank = 0) : PresetPanelTest (slotsPerBank) {}

    /** A point in the given row of a list: its top, middle or lower half. */
    static juce::Point<int> inRow (juce::ListBox& list, int row, int offsetFromTop)
    {
        return { 20, list.getRowPosition (row, true).getY() + offsetFromTop };
    }

    juce::StringArray paths (const juce::StringArray& fileNames) const
    {
        juce::StringArray result;

        for (const auto& name : fileNames)
            result.add (files.getChildFile (name).getFullPathName());

        return result;
    }
};

class FixedSlotDragAndDropTest : public DragAndDropTest
{
protected:
    FixedSlotDragAndDropTest() : DragAndDropTest (4) {}
};

/** A host that locks one slot. */
class LockingPanel : public zt::PluginPresetManagerComponent
{
public:
    using zt::PluginPresetManagerComponent::PluginPresetManagerComponent;
    bool isPresetEnabled (int, int slot) override { return slot != lockedSlot; }
    int lockedSlot = 1;
};
} // namespace

// The bank list takes bank files or preset files, never both; the preset list takes preset files,
// only one at a time when it replaces slots.
TEST_F (DragAndDropTest, ChoosesTheFilesItTakes)
{
    makePanel();
    const struct { const char* what; juce::StringArray files; bool bankList, presetList; } cases[] {
        { "bank files in any case", { "a.KFB", "b.kfb" }, true, false },
        { "bank and preset files", { "a.kfb", "b.kfp" }, false, false },
        { "preset files", { "a.kfp", "b.KFP" }, true, true },
        { "other files", { "a.txt" }, false, false },
        { "no file", {}, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (panel->getBankListBox().isInterestedInFileDrag (c.files), c.bankList);
        EXPECT_EQ (panel->getPresetListBox().isInterestedInFileDrag (c.files), c.presetList);
    }
}

TEST_F (FixedSlotDragAndDropTest, ReplacingListTakesOneFile)
{
    makePanel();
    auto& list = panel->getPresetListBox();
    EXPECT_TRUE (list.isInReplaceMode());
    EXPECT_TRUE (list.isInterestedInFileDrag ({ "a.kfp" }));
    EXPECT_FALSE (list.isInterestedInFileDrag ({ "a.kfp", "b.kfp" }));
}

// The marker goes above the row under the pointer, below it past the row's middle,
// and after the last row below the rows; beside the rows the bank list has none.
TEST_F (DragAndDropTest, DropRowFollowsThePointer)
{
    addBank ("A", { "a0", "a1", "a2" });
    addBank ("B", {});
    addBank ("C", {});
    makePanel();
    auto& banksList = panel->getBankListBox();
    auto& presetsList = panel->getPresetListBox();
    const auto rowHeight = banksList.getRowHeight();

    const struct { const char* what; juce::Point<int> position; int bankRow, presetRow; } cases[] {
        { "above the list", { 20, -3 }, 0, 0 },
        { "upper half of row 1", { 20, rowHeight + 3 }, 1, 1 },
        { "lower half of row 1", { 20, rowHeight * 2 - 3 }, 2, 2 },
        { "below the rows", { 20, rowHeight * 3 + 1 }, 3, 3 },
        { "beside row 1", { 500, rowHeight + 3 }, -1, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (banksList.updateDropRow (c.position), c.bankRow);
        EXPECT_EQ (presetsList.updateDropRow (c.position), c.presetRow);
    }

    // A drag that leaves the list takes the marker away.
    banksList.fileDragMove ({ "a.kfb" }, 20, 3);
    EXPECT_EQ (banksList.getDropRow(), 0);
    banksList.fileDragExit ({ "a.kfb" });
    EXPECT_EQ (banksList.getDropRow(), -1);
}

// The marker is a line across the list in the marker colour, or an outline of the slot a drop replaces.
TEST_F (FixedSlotDragAndDropTest, MarkerShowsWhereTheDropLands)
{
    addBank ("A", { "a0" });
    makePanel();
    panel->setColour (zt::PluginPresetManagerComponent::dropMarkerColourId, juce::Colours::red);

    auto& banksList = panel->getBankListBox();
    banksList.fileDragMove ({ "a.kfb" }, 20, 30);
    const auto line = banksList.createComponentSnapshot (banksList.getLocalBounds());
    const auto top = banksList.getRowPosition (1, true).getY();
    EXPECT_EQ (line.getPixelAt (100, top), juce::Colours::red);
    EXPECT_NE (line.getPixelAt (100, top + 5), juce::Colours::red);

    auto& presetsList = panel->getPresetListBox();
    presetsList.fileDragMove ({ "a.kfp" }, 20, 30);
    EXPECT_EQ (presetsList.getDropRow(), 1);
    const auto outline = presetsList.createComponentSnapshot (presetsList.getLocalBounds());
    const auto slot = presetsList.getRowPosition (1, true);
    EXPECT_EQ (outline.getPixelAt (0, slot.getCentreY()), juce::Colours::red);
    EXPECT_NE (outline.getPixelAt (100, slot.getCentreY()), juce::Colours::red);
}

// A dragged row lands before the marker: bank 0 at the top of row 3 becomes bank 2;
// a preset dropped on its own place or just below stays.
TEST_F (DragAndDropTest, MovesDraggedRows)
{
    addBank ("A", { "a0", "a1", "a2" });
    addBank ("B", {});
    addBank ("C", {});
    addBank ("D", {});
    makePanel();
    auto& banksList = panel->getBankListBox();
    auto& presetsList = panel->getPresetListBox();

    EXPECT_FALSE (presetsList.isInterestedInDragSource (SourceDetails (0, &banksList, {})));
    EXPECT_TRUE (banksList.isInterestedInDragSource (SourceDetails (0, &banksList, {})));

    banksList.itemDropped (SourceDetails (0, &banksList, inRow (banksList, 3, 2)));
    EXPECT_EQ (banks(), "B,C,A,D");
    EXPECT_EQ (banksList.getDropRow(), -1);
    EXPECT_EQ (selectedBankRow(), 2);

    const struct { const char* what; int source, dropRow; const char* presets; } cases[] {
        { "onto itself", 1, 1, "a0,a1,a2" },
        { "just below itself", 1, 2, "a0,a1,a2" },
        { "to the top", 1, 0, "a1,a0,a2" },
        { "below the last row", 0, 3, "a0,a2,a1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        presetsList.itemDropped (SourceDetails (c.source, &presetsList, inRow (presetsList, c.dropRow, 2)));
        EXPECT_EQ (presets (2), c.presets);
    }
}

// Rows of locked presets start no drag; the lowest selected row is the one dragged.
TEST_F (DragAndDropTest, DragStartsOnlyFromEnabledRows)
{
    addBank ("A", { "a0", "a1", "a2" });
    LockingPanel locking ("panel", core.get(), 0);
    auto& model = *dynamic_cast<zt::ListBoxModelProxy*> (locking.getPresetListBox().getModel());

    juce::SparseSet<int> rows;
    rows.addRange ({ 2, 3 });
    EXPECT_EQ ((int) locking.getDragSourceDescription (model, rows), 2);
    rows.addRange ({ 1, 2 });
    EXPECT_TRUE (locking.getDragSourceDescription (model, rows).isVoid());
}

// Bank files dropped at a marker become banks there, in drop order; a bad file is named and skipped.
TEST_F (DragAndDropTest, DropsBankFiles)
{
    addBank ("A", {});
    addBank ("B", {});
    addBank ("C", {});
    makePanel();
    bankFile ("x.kfb", "X", { "x0" });
    bankFile ("y.KFB", "Y", {});
    files.getChildFile ("bad.kfb").replaceWithText ("<bank");
    auto& list = panel->getBankListBox();
    const auto marker = inRow (list, 2, 2);

    list.filesDropped (paths ({ "x.kfb", "bad.kfb", "y.KFB" }), marker.x, marker.y);
    EXPECT_EQ (banks(), "A,B,X,Y,C");
    EXPECT_EQ (responder.log.joinIntoString (" "), "message:Invalid bank");
    EXPECT_EQ (responder.lastMessage, "bad.kfb does not contain a valid bank for this product");
    EXPECT_EQ (list.getDropRow(), -1);
}

// Preset files dropped on the bank list make one "New bank"; a drop that brings no valid
// preset makes none, and "Abort" keeps what was read before it.
TEST_F (DragAndDropTest, DropsPresetFilesAsANewBank)
{
    addBank ("A", {});
    makePanel();
    presetFile ("p.kfp", "P");
    presetFile ("q.kfp", "Q");
    files.getChildFile ("bad.kfp").replaceWithText ("nothing");
    auto& list = panel->getBankListBox();
    const auto end = inRow (list, 1, 2);

    const struct { const char* what; juce::StringArray files; std::vector<bool> answers; const char* banks, *presets; const char* log; } cases[] {
        { "only bad files", { "bad.kfp" }, { true }, "A", "", "ask:Invalid preset" },
        { "abort after one", { "p.kfp", "bad.kfp", "q.kfp" }, { false }, "A,New bank", "P", "ask:Invalid preset" },
        { "continue past a bad file", { "p.kfp", "bad.kfp", "q.kfp" }, { true }, "A,New bank", "P,Q", "ask:Invalid preset" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        while (user->getNumBanks() > 1)
            user->deleteBank (1, true);

        responder.log.clear();
        responder.answers.assign (c.answers.begin(), c.answers.end());
        list.filesDropped (paths (c.files), end.x, end.y);
        EXPECT_EQ (banks(), c.banks);
        EXPECT_EQ (user->getNumBanks() > 1 ? presets (1) : std::string(), c.presets);
        EXPECT_EQ (responder.log.joinIntoString (" "), c.log);
    }

    EXPECT_TRUE (responder.lastMessage.startsWith ("\"" + files.getChildFile ("bad.kfp").getFullPathName() + "\"\n"));
}

// A bank holds four presets: of five dropped files the first four make the bank and the user hears of the fifth.
TEST_F (FixedSlotDragAndDropTest, FiveFilesFillOneFourSlotBank)
{
    makePanel();
    juce::StringArray names;

    for (auto name : { "a", "b", "c", "d", "e" })
    {
        presetFile (juce::String (name) + ".kfp", juce::String (name).toUpperCase());
        names.add (juce::String (name) + ".kfp");
    }

    panel->getBankListBox().filesDropped (paths (names), 20, 5);
    EXPECT_EQ (banks(), "New bank");
    EXPECT_EQ (presets (0), "A,B,C,D");
    EXPECT_EQ (responder.log.joinIntoString (" "), "message:Presets left out");
    EXPECT_TRUE (responder.lastMessage.contains ("e.kfp"));
}

// With fixed slots one file replaces the slot under the pointer, after a question only when it is filled.
TEST_F (FixedSlotDragAndDropTest, DropReplacesTheSlotUnderThePointer)
{
    addBank ("A", { "a0" });
    makePanel();
    presetFile ("new.kfp", "N");
    auto& list = panel->getPresetListBox();

    const struct { const char* what; int row; bool answer; const char* presets; const char* log; } cases[] {
        { "filled slot, No", 0, false, "a0,-,-,-", "ask:Overwrite preset" },
        { "empty slot", 2, false, "a0,-,N,-", "" },
        { "filled slot, Yes", 0, true, "N,-,N,-", "ask:Overwrite preset" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        responder.log.clear();
        responder.answers = { c.answer };
        const auto point = inRow (list, c.row, 5);
        list.filesDropped (paths ({ "new.kfp" }), point.x, point.y);
        EXPECT_EQ (presets (0), c.presets);
        EXPECT_EQ (responder.log.joinIntoString (" "), c.log);
    }
}

// With free slots dropped files are inserted at the marker; below the last row they append.
TEST_F (DragAndDropTest, DropInsertsPresetFiles)
{
    addBank ("A", { "a0", "a1" });
    addBank ("B", {});
    makePanel();
    presetFile ("p.kfp", "P");
    presetFile ("q.kfp", "Q");
    files.getChildFile ("bad.kfp").replaceWithText ("<preset/>");
    auto& list = panel->getPresetListBox();

    auto point = inRow (list, 1, 2);
    list.filesDropped (paths ({ "p.kfp", "bad.kfp", "q.kfp" }), point.x, point.y);
    EXPECT_EQ (presets (0), "a0,P,Q,a1");
    EXPECT_EQ (responder.log.joinIntoString (" "), "message:Invalid preset");

    point = inRow (list, 4, 2);
    list.filesDropped (paths ({ "q.kfp" }), point.x, point.y);
    EXPECT_EQ (presets (0), "a0,P,Q,a1,Q");

    panel->getBankListBox().selectRow (1);
    list.filesDropped (paths ({ "p.kfp" }), 20, 50);
    EXPECT_EQ (presets (1), "P");

    // A locked slot takes nothing.
    LockingPanel locking ("locked", core.get(), 0);
    locking.setResponder (&responder);
    locking.setSize (200, 300);
    locking.getBankListBox().selectRow (0);
    auto& lockedList = locking.getPresetListBox();
    point = inRow (lockedList, 1, 2);
    lockedList.filesDropped (paths ({ "p.kfp" }), point.x, point.y);
    EXPECT_EQ (presets (0), "a0,P,Q,a1,Q");
}

// A box inside a drop can outlive the panel: the drop then ends without touching it.
TEST_F (DragAndDropTest, DropEndsWhenThePanelGoes)
{
    addBank ("A", {});
    makePanel();
    files.getChildFile ("bad.kfb").replaceWithText ("bad");
    bankFile ("x.kfb", "X", {});
    responder.during = [this] { panel.reset(); };
    panel->getBankListBox().filesDropped (paths ({ "bad.kfb", "x.kfb" }), 20, 5);
    EXPECT_TRUE (panel == nullptr);
    EXPECT_EQ (banks(), "A");
}
