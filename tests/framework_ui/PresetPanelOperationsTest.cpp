/*
 * Runs the operations of a preset panel against a real user database while a scripted responder
 * stands in for the dialogs, menus and file choosers. A test fills banks "A" and "B" through
 * reset(), queues the replies, calls the panel or its list models, then compares the database and
 * the responder's log with the expected text. The core, the databases and the responder live in
 * the fixture and outlast a panel, so reset() has to bring them back to a known state before each
 * case of a table. Replies must be queued after reset(), which empties the script, and before the
 * action that uses them.
 */
#include "framework/resources/PreferencesSet.h"
#include "tests/framework_ui/PresetPanelTestSupport.h"
#include "tests/support/Display.h"
#include "tests/support/MessageLoop.h"

#include <vector>

namespace
{
using qs::test::leftButton;
using qs::test::mouseEventAt;
using qs::test::rightButton;

/** One operation with its scripted answers and what the database and the responder show afterwards. */
struct OperationCase
{
    // Shown by SCOPED_TRACE when an expectation fails, so it has to tell one row of a table from
    // another.
    const char* what;
    // Receives the panel that reset() has just built. Actions that also need the fixture, such as
    // the core or a list model, capture this.
    std::function<void (zt::PluginPresetManagerComponent&)> action;
    std::vector<bool> answers;
    // Replies to name prompts. An empty list stands for a cancelled prompt: "new bank, cancelled"
    // supplies none and the banks stay "A,B".
    std::vector<juce::String> names;
    // Comma-joined names after the action, with "-" for an empty slot. The second string describes
    // whichever bank is then at index 0: once "A" is deleted it is "b0", the content of "B".
    std::string banks, presetsOfFirstBank;
    // The boxes in the order they came up, as kind:title joined by spaces. An empty string asserts
    // that the operation asked and reported nothing.
    juce::String log;
};

// Supplies the start state, the table runner and the factory bank writer that the tests below
// share. As a free-slot fixture it lets banks grow and shrink; the derived class passes a slot
// count instead.
class PanelOperationsTest : public qs::test::PresetPanelTest
{
protected:
    // Zero gives banks without a fixed size, where presets are inserted and deleted. A positive
    // count gives banks with that many slots, which are filled and cleared in place.
    explicit PanelOperationsTest (int slotsPerBank = 0) : PresetPanelTest (slotsPerBank) {}

    /** Banks "A" (the given presets) and "B" ("b0"), a fresh panel and a fresh script. */
    void reset (const juce::StringArray& presetsOfA)
    {
        // The old panel goes before the banks under it are replaced. References to its list boxes
        // end here too, so a test fetches them after reset().
        panel.reset();

        // Removes index 0 until no bank is left, which needs no index bookkeeping. The loop ends
        // because the deletes succeed, so the user database must be open for writing when reset()
        // is called.
        while (user->getNumBanks() > 0)
            user->deleteBank (0, true);

        // Puts "A" at index 0 and "B" at index 1, the numbers the actions pass. An empty list
        // makes "A" a bank without presets.
        addBank ("A", presetsOfA);
        addBank ("B", { "b0" });
        // With no unsaved changes a load asks nothing. Cases about that question set the dirty
        // flag themselves.
        core->setDirty (false, true);
        // The setup belongs to the core and survives the panel, so a case that made loads fail
        // would otherwise make them fail in the cases after it.
        setup().rejectLoads = false;
        core->getProperties().clear();
        // Clears the log and all queued replies, and also the during hook; a hook left over from
        // an earlier case would destroy the new panel at its first dialog.
        responder = {};
        // Comes last, so the new panel starts on the filled banks and the cleaned core.
        makePanel();
    }

    // Each case starts from its own reset(), so the order of the rows does not matter and a
    // failure in one does not spread to the next. EXPECT lets the remaining cases run.
    void run (const std::vector<OperationCase>& cases, const juce::StringArray& presetsOfA)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            reset (presetsOfA);
            responder.answers.assign (c.answers.begin(), c.answers.end());
            responder.names.assign (c.names.begin(), c.names.end());
            c.action (*panel);
            EXPECT_EQ (banks(), c.banks);
            EXPECT_EQ (presets (0), c.presetsOfFirstBank);
            EXPECT_EQ (responder.log.joinIntoString (" "), c.log);
        }
    }

    // A point 10 pixels in from the right edge of the visible row and halfway down it, in list
    // coordinates. A row at y 20 with a height of 20 in a list 180 wide gives (170, 30).
    juce::Point<int> starOfRow (int row)
    {
        auto& list = panel->getPresetListBox();
        const auto area = list.getRowPosition (row, true);
        return { list.getVisibleRowWidth() - 10, area.getY() + area.getHeight() / 2 };
    }

    /** A factory bank written through a writable manager of its own, then read again by the factory manager. */
    void addFactoryBank (const juce::String& name, const juce::StringArray& presetNames, const juce::String& allowCondition = {})
    {
        {
            // Works on the factory database's file through a second manager. The enclosing block
            // destroys it before the reload below, so the factory manager reads a file that is no
            // longer being written.
            zt::PresetManager writer (user->getProductName(), user->getSlotsPerBank(), factory->getDatabaseFile());
            // The first argument asks for write access; the read-only test further down passes
            // false there. A failed ASSERT returns from this helper but not from the calling test,
            // which then goes on without the bank.
            ASSERT_TRUE (writer.open (true, false));
            // The count is the index just past the last bank, so repeated calls append: the first
            // bank gets 0, the second 1.
            const auto bank = writer.getNumBanks();
            ASSERT_TRUE (writer.insertBank (bank, name, allowCondition, false));
            // The core's present state is stored in all presets of the bank, which therefore
            // differ in name alone. Tests tell them apart by name.
            juce::MemoryBlock state;
            core->saveStateToBinary (zt::PluginCore::presetStateMode, state);

            // Slots are filled in rising order, so with free slots each insertion lands at the
            // current end of the bank.
            for (int slot = 0; slot < presetNames.size(); ++slot)
            {
                // A free-slot bank starts empty and grows by insertion. A fixed-slot bank already
                // has its slots, so a preset is put into an existing one.
                if (writer.getSlotsPerBank() <= 0)
                    ASSERT_TRUE (writer.insertPreset (bank, slot, presetNames[slot], 0, &state, true, false));
                else
                    ASSERT_TRUE (writer.replacePreset (bank, slot, presetNames[slot], 0, &state, true, false));
            }
        }

        // The factory manager was open before the file changed, so it has to read it again before
        // the panel can offer the new bank.
        ASSERT_TRUE (factory->reload());
    }
};

// Runs the inherited table with four slots per bank, so two presets show as "a0,a1,-,-" and
// removing one leaves a gap instead of moving the rest.
class FixedSlotOperationsTest : public PanelOperationsTest
{
protected:
    FixedSlotOperationsTest() : PanelOperationsTest (4) {}
};

// Declines every document and contributes file patterns alone, so a test that installs it sees a
// changed chooser filter and no changed import.
class ExtraPatternConverter : public zt::PresetManager::DocumentConverter
{
public:
    bool convertsPreset (const juce::XmlElement&, const juce::String&) override { return false; }
    // Hands the document back untouched, ownership included.
    std::unique_ptr<juce::XmlElement> convertPreset (std::unique_ptr<juce::XmlElement> preset, const juce::String&) override { return preset; }
    bool convertsBank (const juce::XmlElement&, const juce::String&, bool) override { return false; }
    std::unique_ptr<juce::XmlElement> convertBank (std::unique_ptr<juce::XmlElement> bank, const juce::String&, bool) override { return bank; }
    // One pattern per kind of document. Joined to the program's own it gives "*.kfp;*.old" for
    // presets and "*.kfb;*.oldbank" for banks.
    juce::String getExtraFilePattern (bool forBanks) override { return forBanks ? "*.oldbank" : "*.old"; }
};
} // namespace

// Bank operations, their questions and name prompts, on a free-slot database.
TEST_F (PanelOperationsTest, BankOperationsFollowTheAnswers)
{
    QS_REQUIRE_DISPLAY();

    using P = zt::PluginPresetManagerComponent;
    // The new bank takes the given index and pushes the later ones down: newBank (1) with "Drums"
    // turns "A,B" into "A,Drums,B". A blank name is trimmed to nothing yet still counts as an
    // answer, hence ",B", while a missing name cancels.
    run ({
        { "delete, Yes", [] (P& p) { p.deleteBank (0, true); }, { true }, {}, "B", "b0", "ask:Delete bank" },
        { "delete, No", [] (P& p) { p.deleteBank (0, true); }, { false }, {}, "A,B", "a0,a1", "ask:Delete bank" },
        { "the Delete key asks the same", [this] (P&) { bankModel().deleteKeyPressed (1); }, { true }, {}, "A", "a0,a1", "ask:Delete bank" },
        { "the remove button asks the same", [] (P& p) { p.getBankListBox().selectRow (0); p.buttonClicked (&p.getBankRemoveButton()); },
          { true }, {}, "B", "b0", "ask:Delete bank" },
        { "new bank, named and trimmed", [] (P& p) { p.newBank (1); }, {}, { "  Drums  " }, "A,Drums,B", "a0,a1", "name:New bank" },
        { "new bank, cancelled", [] (P& p) { p.newBank (1); }, {}, {}, "A,B", "a0,a1", "name:New bank" },
        { "the add button appends", [] (P& p) { p.buttonClicked (&p.getBankAddButton()); }, {}, { "X" }, "A,B,X", "a0,a1", "name:New bank" },
        { "rename to a blank name stores an empty name", [] (P& p) { p.renameBank (0); }, {}, { "   " }, ",B", "a0,a1", "name:Rename bank" },
        { "a slow second click renames", [this] (P& p) { p.listBoxItemClickedAgain (bankModel(), 1); }, {}, { "C" }, "A,C", "a0,a1", "name:Rename bank" },
    }, { "a0", "a1" });

    // Checks the text a prompt starts with, not its result: renaming proposes the current name "A"
    // even though "Z" is the reply, and a new bank gets a fixed proposal.
    reset ({ "a0" });
    responder.names = { "Z" };
    panel->renameBank (0);
    EXPECT_EQ (responder.proposedName, "A");
    panel->newBank (0);
    EXPECT_EQ (responder.proposedName, "New bank");
}

// Preset operations on a free-slot database: slots are inserted and deleted.
TEST_F (PanelOperationsTest, PresetOperationsFollowTheAnswers)
{
    QS_REQUIRE_DISPLAY();

    using P = zt::PluginPresetManagerComponent;
    // Bank "A" has two presets and an empty third slot, "a0,a1,-". Deleting slot 0 shifts the
    // others up to "a1,-", and inserting at 1 shifts them down. Saving asks before it overwrites
    // unless the slot is the one the core last loaded, which is why that case loads slot 1 first.
    run ({
        { "rename", [] (P& p) { p.renamePreset (0, 1); }, {}, { "z" }, "A,B", "a0,z,-", "name:Rename preset" },
        { "insert", [] (P& p) { p.insertPreset (0, 1); }, {}, { "new" }, "A,B", "a0,new,a1,-", "name:New preset" },
        { "insert, cancelled", [] (P& p) { p.insertPreset (0, 1); }, {}, {}, "A,B", "a0,a1,-", "name:New preset" },
        { "the add button stores at the end", [] (P& p) { p.buttonClicked (p.getPresetAddButton()); }, {}, { "end" }, "A,B", "a0,a1,-,end", "name:New preset" },
        { "delete, Yes", [] (P& p) { p.deletePreset (0, 0, true); }, { true }, {}, "A,B", "a1,-", "ask:Delete preset" },
        { "delete, No", [] (P& p) { p.deletePreset (0, 0, true); }, { false }, {}, "A,B", "a0,a1,-", "ask:Delete preset" },
        { "the clear button deletes", [] (P& p) { p.getPresetListBox().selectRow (1); p.buttonClicked (&p.getPresetClearButton()); },
          { true }, {}, "A,B", "a0,-", "ask:Delete preset" },
        { "save into an empty slot, named", [] (P& p) { p.savePresetToSlot (0, 2); }, {}, { "s" }, "A,B", "a0,a1,s", "name:New preset" },
        { "save over another preset, No", [] (P& p) { p.savePresetToSlot (0, 0); }, { false }, {}, "A,B", "a0,a1,-", "ask:Overwriting preset" },
        { "save over another preset, Yes keeps its name", [] (P& p) { p.savePresetToSlot (0, 0); }, { true }, {}, "A,B", "a0,a1,-", "ask:Overwriting preset" },
        { "save over the loaded preset asks nothing", [this] (P& p) { core->loadPreset (*user, 0, 1); p.savePresetToSlot (0, 1); }, {}, {}, "A,B", "a0,a1,-", "" },
        { "load with unsaved changes, No", [this] (P& p) { core->setDirty (true, true); p.loadPreset (0, 1); }, { false }, {}, "A,B", "a0,a1,-", "ask:Unsaved changes" },
        { "an empty slot is not loaded", [] (P& p) { p.loadPreset (0, 2); }, {}, {}, "A,B", "a0,a1,-", "" },
        { "a failed load warns", [this] (P& p) { setup().rejectLoads = true; p.loadPreset (0, 0); }, {}, {}, "A,B", "a0,a1,-", "message:Warning" },
    }, { "a0", "a1", "" });
}

// An empty slot proposes the source preset's name, else "New preset" and the slot's number.
TEST_F (PanelOperationsTest, SaveIntoAnEmptySlotProposesAName)
{
    QS_REQUIRE_DISPLAY();

    // No name is queued, so the prompt is cancelled and slot 4 is still empty for the second
    // attempt. Its index 4 is shown counted from one, as "New preset 5".
    reset ({ "a", "b", "c", "d", "" });
    panel->savePresetToSlot (0, 4);
    EXPECT_EQ (responder.proposedName, "New preset 5");

    // Loading slot 1 makes "b" the source preset, whose name now takes precedence over the
    // numbered proposal.
    core->loadPreset (*user, 0, 1);
    panel->savePresetToSlot (0, 4);
    EXPECT_EQ (responder.proposedName, "b");
}

// Every load attempt tells the host, also a failed one; a refused question does not.
TEST_F (PanelOperationsTest, LoadsTellTheHost)
{
    reset ({ "a0", "a1" });
    juce::StringArray told;
    panel->onPresetLoaded = [&] (int bank, int slot) { told.add ("loaded " + juce::String (bank) + "," + juce::String (slot)); };
    panel->onPresetStored = [&] (int bank, int slot) { told.add ("stored " + juce::String (bank) + "," + juce::String (slot)); };

    // The core is clean after reset(), so this load asks nothing and reports "loaded 0,1".
    panel->loadPreset (0, 1);
    EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), "a1");
    // From here loads are rejected, yet the next attempt still adds "loaded 0,0" to the list.
    setup().rejectLoads = true;
    panel->loadPreset (0, 0);
    // Unsaved changes make the following load ask first. The queued No ends it before an attempt
    // is made, so it adds nothing.
    core->setDirty (true, true);
    responder.answers = { false };
    panel->loadPreset (0, 0);
    // Yes covers the question about overwriting "a0", so the save goes through and reports "stored
    // 0,0".
    responder.answers = { true };
    panel->savePresetToSlot (0, 0);

    EXPECT_EQ (told.joinIntoString (" "), "loaded 0,1 loaded 0,0 stored 0,0");
}

// Fixed slots are cleared instead of deleted and pasted over after a question.
TEST_F (FixedSlotOperationsTest, SlotsAreClearedAndReplaced)
{
    QS_REQUIRE_DISPLAY();

    using P = zt::PluginPresetManagerComponent;
    // Copies slot 0 without cutting it, so each paste case fills the clipboard itself and does not
    // depend on what an earlier case left there.
    const auto copyFirst = [] (P& p) { p.copyPreset (0, 0, false); };
    // Cutting slot 1 of "a0,a1,-,-" gives "a0,-,-,-": the bank keeps its four slots. Pasting
    // replaces the target, so a copy of "a0" over slot 1 gives "a0,a0,-,-" and a1 is gone, hence
    // the question for a filled slot.
    run ({
        { "clear, Yes", [] (P& p) { p.clearPreset (0, 1, true); }, { true }, {}, "A,B", "a0,-,-,-", "ask:Clear preset" },
        { "the Delete key clears", [this] (P& p) { p.getBankListBox().selectRow (0); presetModel().deleteKeyPressed (0); },
          { true }, {}, "A,B", "-,a1,-,-", "ask:Clear preset" },
        { "cut leaves an empty slot", [] (P& p) { p.copyPreset (0, 1, true); }, {}, {}, "A,B", "a0,-,-,-", "" },
        { "paste into an empty slot asks nothing", [=] (P& p) { copyFirst (p); p.pastePreset (0, 3); }, {}, {}, "A,B", "a0,a1,-,a0", "" },
        { "paste over a preset, No", [=] (P& p) { copyFirst (p); p.pastePreset (0, 1); }, { false }, {}, "A,B", "a0,a1,-,-", "ask:Replacing preset" },
        { "paste over a preset, Yes", [=] (P& p) { copyFirst (p); p.pastePreset (0, 1); }, { true }, {}, "A,B", "a0,a0,-,-", "ask:Replacing preset" },
    }, { "a0", "a1" });
}

// Cut and paste move presets through the clipboard as preset documents.
TEST_F (PanelOperationsTest, ClipboardCarriesPresetsAndBanks)
{
    QS_REQUIRE_DISPLAY();

    reset ({ "a0", "a1", "" });

    // The last argument makes it a cut. With free slots the row disappears, so the empty slot
    // moves from index 2 to 1, where the later copy finds it.
    panel->copyPreset (0, 1, true);
    EXPECT_EQ (presets (0), "a0,-");
    EXPECT_TRUE (juce::SystemClipboard::getTextFromClipboard().contains ("name=\"a1\""));
    // Inserts at index 0 of bank "B", ahead of "b0"; nothing is overwritten and nothing asked.
    panel->pastePreset (1, 0);
    EXPECT_EQ (presets (1), "a1,b0");

    // An empty slot has nothing to copy: the clipboard keeps what it holds.
    juce::SystemClipboard::copyTextToClipboard ("keep");
    panel->copyPreset (0, 1, false);
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "keep");

    // Cutting the bank takes its presets along, including the one pasted above, and the paste at
    // index 0 brings back both.
    panel->copyBank (1, true);
    EXPECT_EQ (banks(), "A");
    panel->pasteBank (0);
    EXPECT_EQ (banks(), "B,A");
    EXPECT_EQ (presets (0), "a1,b0");

    // One text does not parse and the other parses but is no valid bank or preset. Both paste
    // operations must refuse both texts with their own message and leave the banks alone.
    for (const auto& text : { juce::String ("not xml"), juce::String ("<bank/>") })
    {
        SCOPED_TRACE (text);
        responder.log.clear();
        juce::SystemClipboard::copyTextToClipboard (text);
        panel->pasteBank (0);
        panel->pastePreset (0, -1);
        EXPECT_EQ (responder.log.joinIntoString (" "), "message:Invalid bank message:Invalid preset");
        EXPECT_EQ (banks(), "B,A");
    }
}

// Names from the clipboard are stored as they are, never read as SQL;
// a document above the size cap is refused unread.
TEST_F (PanelOperationsTest, PastedDocumentsAreBoundAndCapped)
{
    QS_REQUIRE_DISPLAY();

    reset ({ "a0" });
    // The quote and bracket would close a value spliced into a statement, and the rest would run
    // as a second one. The name has no double quote or angle bracket, so it can stand in the XML
    // attribute as it is.
    const juce::String name ("x'); DROP TABLE banks; --");
    panel->copyBank (0, false);
    // Starts from a genuine bank document and swaps just the name, so the paste reaches the
    // database instead of failing as an invalid bank.
    juce::SystemClipboard::copyTextToClipboard (juce::SystemClipboard::getTextFromClipboard().replace ("name=\"A\"", "name=\"" + name + "\""));
    // Index -1 appends, so the pasted bank comes after "A" and "B".
    panel->pasteBank (-1);
    EXPECT_EQ (banks(), "A,B," + name.toStdString());

    // Takes the valid bank from the clipboard and adds an attribute as long as the cap itself.
    // With the surrounding markup the file is certain to exceed it, and size is what sets it apart
    // from a document that was accepted.
    auto huge = juce::parseXML (juce::SystemClipboard::getTextFromClipboard());
    huge->setAttribute ("padding", juce::String::repeatedString ("p", (int) zt::PluginPresetManagerComponent::maxDocumentBytes));
    const auto file = files.getChildFile ("huge.kfb");
    huge->writeTo (file);
    responder.files = { file };
    responder.log.clear();
    panel->importBankFromFile (-1);
    EXPECT_EQ (responder.log.joinIntoString (" "), "open:Choose file message:Invalid bank");
    // "A", "B" and the bank pasted above; the oversized file added none.
    EXPECT_EQ (user->getNumBanks(), 3);
}

// A name without extension opens the file with the program's extension;
// a document converter's pattern joins the filter.
TEST_F (PanelOperationsTest, ImportsFromFiles)
{
    reset ({ "a0", "a1" });
    presetFile ("foo.kfp", "Foo");
    bankFile ("bar.kfb", "Bar", { "r0", "r1" });

    responder.files = { files.getChildFile ("foo") };
    // Index -1 appends the preset. The chooser returned "foo", and the file found is "foo.kfp".
    panel->importPresetFromFile (0, -1);
    EXPECT_EQ (presets (0), "a0,a1,Foo");
    // The imported preset becomes the selected row, here index 2 after "a0" and "a1".
    EXPECT_EQ (selectedPresetRow(), 2);
    EXPECT_EQ (responder.lastPatterns, "*.kfp");

    responder.files = { files.getChildFile ("bar") };
    panel->importBankFromFile (1);
    EXPECT_EQ (banks(), "A,Bar,B");
    EXPECT_EQ (selectedBankRow(), 1);
    EXPECT_EQ (responder.lastPatterns, "*.kfb");

    // Ownership passes to the user manager. The converter is taken out again below, once both
    // filters have been checked.
    user->setDocumentConverter (std::make_unique<ExtraPatternConverter>());
    // The file does not exist, so the import fails, but the filter was already given to the
    // chooser and can be compared.
    responder.files = { files.getChildFile ("missing.kfp") };
    responder.log.clear();
    panel->importPresetFromFile (0, 0);
    EXPECT_EQ (responder.lastPatterns, "*.kfp;*.old");
    EXPECT_EQ (responder.log.joinIntoString (" "), "open:Choose file message:Invalid preset");
    panel->importBankFromFile (0);
    EXPECT_EQ (responder.lastPatterns, "*.kfb;*.oldbank");
    user->setDocumentConverter (nullptr);

    // The chosen folder is the next start folder.
    const auto* preferences = zt::PluginResources::getInstance()->getPreferences();
    EXPECT_EQ (preferences->get (zt::PluginResources::lastDialogDirectoryId).toString(), files.getFolder().getFullPathName());
}

// A database that is read-only refuses every change: the message says that, not that the document is bad.
TEST_F (PanelOperationsTest, AReadOnlyDatabaseIsNamedAsTheReasonAChangeFailed)
{
    // The factory bank and the two files are prepared once, since reset() refills the user
    // database alone.
    addFactoryBank ("Factory", { "f0" });
    presetFile ("foo.kfp", "Foo");
    bankFile ("bar.kfb", "Bar", { "r0" });
    using P = zt::PluginPresetManagerComponent;

    // The file is left empty for the factory cases, whose expected logs show no chooser.
    struct Case { const char* what; juce::String file; std::function<void (P&)> action; juce::String log; };
    const Case cases[] = {
        { "a preset file",     "foo", [] (P& p) { p.importPresetFromFile (0, -1); }, "open:Choose file message:Preset database" },
        { "a bank file",       "bar", [] (P& p) { p.importBankFromFile (1); },       "open:Choose file message:Preset database" },
        { "a factory bank",    {},    [] (P& p) { p.newBankFromFactory (1, 0); },    "message:Preset database" },
        { "a factory restore", {},    [] (P& p) { p.restoreBankFromFactory (0, 0); }, "ask:Restore bank message:Preset database" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        reset ({ "a0" });
        // Reopened without write access after reset(), which itself has to write. The panel stays
        // the same and meets the refusal through the manager it already uses.
        user->close();
        ASSERT_TRUE (user->open (false, true));
        // The restore case needs this Yes to get past its question and reach the refused change.
        responder.answers.assign ({ true });
        responder.files = { files.getChildFile (c.file) };
        c.action (*panel);
        EXPECT_EQ (responder.log.joinIntoString (" "), c.log);
        EXPECT_EQ (responder.lastMessage, "The preset database cannot be changed: it is not open or it is read-only");
        user->close();
        // Write access must be back before the next reset(), whose loop deletes banks until none
        // remain.
        ASSERT_TRUE (user->open (true, true));
    }
}

// Export names the file after the preset or bank, asks before it overwrites and reports a failed write.
TEST_F (PanelOperationsTest, ExportsToFiles)
{
    // The slash cannot be part of a file name, so the proposed name has to be made legal before
    // the extension is added.
    reset ({ "a/0", "a1" });
    const auto out = files.getChildFile ("out.kfp");

    // The chosen name has no extension; the export writes "out.kfp".
    responder.files = { files.getChildFile ("out") };
    panel->exportPreset (0, 0, false);
    EXPECT_EQ (responder.proposedFile.getFileName(), juce::File::createLegalFileName ("a/0") + ".kfp");
    ASSERT_TRUE (out.existsAsFile());
    // With false as the last argument the state is stored in the content attribute.
    EXPECT_TRUE (juce::parseXML (out)->hasAttribute ("content"));

    struct Case
    {
        const char* what;
        juce::File chosen;
        bool answer;
        juce::String log;
        // Whether "out.kfp" no longer holds the text "old", which tells a real overwrite from a
        // question that was merely asked.
        bool rewritten;
    };

    // The third case chooses another path, so its failure must leave "out.kfp" as it was. An empty
    // File stands for a cancelled chooser and ends the export without a message.
    const std::vector<Case> cases {
        { "existing file, Cancel", out, false, "save:Choose destination file ask:File exists", false },
        { "existing file, Replace", out, true, "save:Choose destination file ask:File exists", true },
        { "a folder that is not there", files.getChildFile ("no/such/out.kfp"), true, "save:Choose destination file message:Export failed", false },
        { "cancelled chooser", juce::File(), true, "save:Choose destination file", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Puts the marker text back for each case, so the file exists and the replaced one does
        // not influence the next.
        out.replaceWithText ("old");
        responder.log.clear();
        responder.files = { c.chosen };
        responder.answers = { c.answer };
        panel->exportPreset (0, 1, true);
        EXPECT_EQ (responder.log.joinIntoString (" "), c.log);
        EXPECT_EQ (out.loadFileAsString() != "old", c.rewritten);
    }

    // Inline XML holds the state as an element instead of Base64 content.
    responder.files = { files.getChildFile ("inline") };
    panel->exportPreset (0, 1, true);
    auto inlineDocument = juce::parseXML (files.getChildFile ("inline.kfp"));
    // Has to be an ASSERT, because the next lines dereference the document.
    ASSERT_NE (inlineDocument, nullptr);
    EXPECT_FALSE (inlineDocument->hasAttribute ("content"));
    EXPECT_NE (inlineDocument->getFirstChildElement(), nullptr);

    responder.files = { files.getChildFile ("bank") };
    panel->exportBank (1, false);
    EXPECT_EQ (juce::parseXML (files.getChildFile ("bank.kfb"))->getStringAttribute ("name"), "B");
}

// Clicks on the star toggle bit 0 of the flag and load nothing; other double clicks load.
TEST_F (PanelOperationsTest, StarClicksToggleTheFlag)
{
    reset ({ "a0", "a1" });
    auto& list = panel->getPresetListBox();
    // Sets another bit on slot 1 beforehand. The star click must then turn 2 into 3, which shows
    // that it changes bit 0 and keeps the rest, while slot 0 goes from 0 to 1.
    user->setPresetFlag (0, 1, 2, true);

    presetModel().listBoxItemClicked (0, mouseEventAt (list, starOfRow (0), leftButton()));
    presetModel().listBoxItemClicked (1, mouseEventAt (list, starOfRow (1), leftButton()));
    EXPECT_EQ (user->getPresetFlag (0, 0), 1);
    EXPECT_EQ (user->getPresetFlag (0, 1), 3);

    // Ctrl makes it a menu click, not a toggle.
    presetModel().listBoxItemClicked (0, mouseEventAt (list, starOfRow (0), leftButton (juce::ModifierKeys::ctrlModifier)));
    EXPECT_EQ (user->getPresetFlag (0, 0), 1);
    EXPECT_TRUE (responder.lastMenu.startsWith ("Rename"));

    // A double click on the star loads nothing, so the source name is still empty. The same row 50
    // pixels further left is outside the star and loads "a1".
    panel->listBoxItemDoubleClicked (presetModel(), 1, mouseEventAt (list, starOfRow (1), leftButton()));
    EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), "");
    panel->listBoxItemDoubleClicked (presetModel(), 1, mouseEventAt (list, starOfRow (1) - juce::Point<int> (50, 0), leftButton()));
    EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), "a1");

    // With the flags hidden the same point is ordinary row area, so the flag stays at 1.
    panel->setPresetFlagsVisible (false);
    presetModel().listBoxItemClicked (0, mouseEventAt (list, starOfRow (0), leftButton()));
    EXPECT_EQ (user->getPresetFlag (0, 0), 1);
}

// The preset row menu offers what the slot allows; Alt or Shift gives the inline export.
TEST_F (PanelOperationsTest, PresetRowMenuOffersWhatTheSlotAllows)
{
    QS_REQUIRE_DISPLAY();

    reset ({ "a0", "" });
    auto& list = panel->getPresetListBox();
    // Calls the list model directly; the row number selects the slot, so one point serves for both
    // rows. The menu text can be read at once, without running the message loop as the bank menu
    // requires.
    const auto rightClick = [&] (int row, int keys)
    {
        presetModel().listBoxItemClicked (row, mouseEventAt (list, { 20, 5 }, rightButton (keys)));
        return responder.lastMenu;
    };

    // In the recorded text "|" separates entries, a lone "-" is a separator line and "~" marks a
    // disabled entry. The empty slot disables what needs a preset, such as Load and Copy, but
    // keeps Save and Insert.
    EXPECT_EQ (rightClick (0, 0), "Rename|-|Load|Save|Insert|Delete|-|Copy|Cut|Paste~|-|Import from file|Export to file");
    EXPECT_EQ (rightClick (1, 0), "Rename~|-|Load~|Save|Insert|Delete|-|Copy~|Cut~|Paste~|-|Import from file|Export to file~");
    EXPECT_TRUE (rightClick (0, juce::ModifierKeys::altModifier).endsWith ("Export to file (inline XML)"));
    EXPECT_TRUE (rightClick (0, juce::ModifierKeys::shiftModifier).endsWith ("Export to file (inline XML)"));

    responder.menuChoices = { 3 };
    // The choice queued above removes "a0" and leaves a preset on the clipboard, which is why the
    // background menu below shows Paste enabled.
    rightClick (0, 0);
    EXPECT_EQ (presets (0), "-");

    panel->backgroundClicked (presetModel(), mouseEventAt (list, { 20, 100 }, rightButton()));
    EXPECT_EQ (responder.lastMenu, "Import from file|-|Paste");
}

// The bank row menu is asynchronous and offers the factory banks; the action takes the bank it was built for.
TEST_F (PanelOperationsTest, BankRowMenuOffersTheFactoryBanks)
{
    reset ({ "a0" });
    auto& list = panel->getBankListBox();
    const auto rightClick = [&] (int row, int keys = 0)
    {
        bankModel().listBoxItemClicked (row, mouseEventAt (list, { 20, 5 }, rightButton (keys)));
        // Lets the asynchronous menu open and its chosen action run. Without it lastMenu would
        // still be the text of an earlier menu.
        qs::test::runMessageLoopFor (20);
        return responder.lastMenu;
    };

    // Without factory banks "Create new" is a plain entry and there is no restore entry.
    EXPECT_EQ (rightClick (0), "Rename|-|Create new|Delete|-|Copy|Cut|Paste~|-|Import from file|Export to file");

    addFactoryBank ("Factory One", { "f0", "f1" });
    addFactoryBank ("Factory Two", { "g0" });
    // With factory banks both entries become submenus, written in square brackets. Alt changes
    // just the export entry.
    EXPECT_EQ (rightClick (1, juce::ModifierKeys::altModifier),
               "Rename|-|Create new...[Empty bank|-|From factory bank: Factory One|From factory bank: Factory Two]|Delete"
               "|Restore from factory bank...[Factory One|Factory Two]|-|Copy|Cut|Paste~|-|Import from file|Export to file (inline XML)");

    // Chosen items run later, for the bank the menu was built for.
    responder.menuChoices = { 1001 };
    // The click is on row 1, so the chosen factory bank is inserted there, ahead of "B".
    rightClick (1);
    EXPECT_EQ (banks(), "A,Factory Two,B");

    panel->backgroundClicked (bankModel(), mouseEventAt (list, { 20, 100 }, rightButton()));
    EXPECT_EQ (responder.lastMenu, "Create new...[Empty bank|-|From factory bank: Factory One|From factory bank: Factory Two]|Import from file|-|Paste~");
}

// Restoring replaces a bank with the factory one; the old bank goes only once the copy is in.
TEST_F (PanelOperationsTest, RestoresBanksFromTheFactory)
{
    // Written once, because the resets inside run() leave the factory database alone.
    addFactoryBank ("Factory", { "f0", "f1" });
    using P = zt::PluginPresetManagerComponent;

    // The factory holds a single bank at index 0, so 7 makes the copy fail. After Yes the failed
    // restore still shows "A" with "a0", so the old bank was not removed ahead of the copy.
    run ({
        { "Yes", [] (P& p) { p.restoreBankFromFactory (0, 0); }, { true }, {}, "Factory,B", "f0,f1", "ask:Restore bank" },
        { "No", [] (P& p) { p.restoreBankFromFactory (0, 0); }, { false }, {}, "A,B", "a0", "ask:Restore bank" },
        { "a copy that fails keeps the bank and says so", [] (P& p) { p.restoreBankFromFactory (0, 7); }, { true }, {}, "A,B", "a0",
          "ask:Restore bank message:Restore bank" },
        { "new bank from the factory", [] (P& p) { p.newBankFromFactory (1, 0); }, {}, {}, "A,Factory,B", "a0", "" },
        { "a new bank that fails says so", [] (P& p) { p.newBankFromFactory (1, 7); }, {}, {}, "A,B", "a0", "message:Factory bank" },
    }, { "a0" });

    // Bank "A" has no presets here, so restoring loses nothing and goes ahead without a question.
    reset ({});
    panel->restoreBankFromFactory (0, 0);
    EXPECT_EQ (banks(), "Factory,B");
    EXPECT_EQ (responder.log.joinIntoString (" "), "");
    EXPECT_EQ (selectedBankRow(), 0);
}

// A state load or a closed editor can delete the panel while a box is up: the operation then stops.
TEST_F (PanelOperationsTest, StopsWhenThePanelGoesDuringADialog)
{
    QS_REQUIRE_DISPLAY();

    using Operation = std::function<void (zt::PluginPresetManagerComponent&)>;
    // Each operation brings up a box, and the hook set below deletes the panel during it. They
    // cover questions, name prompts, a file chooser and a menu, which return to the panel's code
    // in different ways.
    const std::vector<std::pair<const char*, Operation>> operations {
        { "delete bank", [] (auto& p) { p.deleteBank (0, true); } },
        { "rename bank", [] (auto& p) { p.renameBank (0); } },
        { "delete preset", [] (auto& p) { p.deletePreset (0, 0, true); } },
        { "save over a preset", [] (auto& p) { p.savePresetToSlot (0, 0); } },
        { "load with unsaved changes", [this] (auto& p) { core->setDirty (true, true); p.loadPreset (0, 1); } },
        { "import", [] (auto& p) { p.importPresetFromFile (0, -1); } },
        { "preset row menu", [this] (auto&) { presetModel().listBoxItemClicked (0, mouseEventAt (panel->getPresetListBox(), { 5, 5 }, rightButton())); } },
    };

    for (const auto& [what, operation] : operations)
    {
        SCOPED_TRACE (what);
        // Rebuilds the panel the previous case destroyed and removes its hook while doing so.
        reset ({ "a0", "a1" });
        // Read after reset() and before the operation, so the final comparison shows whether a
        // load took place in between.
        const auto source = core->getCurrentSetup()->getSourcePresetName();
        // The replies all say go on. An operation that continued after the box would therefore
        // change a bank, a preset or the loaded state, and the checks below would notice it.
        responder.answers = { true };
        responder.names = { "renamed" };
        responder.menuChoices = { 3 };
        responder.files = { presetFile ("p.kfp", "P") };
        // Runs while a box is up. The reference passed to the operation dangles from then on, so
        // the panel's code must not touch its members after the box returns.
        responder.during = [this] { panel.reset(); };
        operation (*panel);
        EXPECT_TRUE (panel == nullptr);
        EXPECT_EQ (banks(), "A,B");
        EXPECT_EQ (presets (0), "a0,a1");
        EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), source);
    }
}
