/*
 * Drives the toolbar's preset menu and its save, rename, delete and Initial Preset flows against a
 * real preset database, with scripted answers in place of a user. A test first makes the toolbar
 * and fills bank 0, then queues answers, runs a flow, and compares the recorded windows with what
 * the database and the core now hold. Answers are used up in the order the windows appear, so a
 * script must list the question, the message and the returning dialog in turn. Two further
 * responders run real modal loops on screen, where keyboard focus, window size and position
 * matter.
 */
#include "tests/product_ui/QorsToolbarMenuTestSupport.h"
#include "tests/support/ClipboardTurn.h"
#include "tests/support/Display.h"

#include <gtest/gtest.h>

namespace
{
using namespace qs::test;
using Answer = MenuScriptResponder::Answer;

class QorsToolbarPresetMenuTest : public ToolbarMenuFixture
{
protected:
    /** Opens the preset menu and chooses the item of this text ("" dismisses it). */
    void choosePresetMenuItem (const juce::String& text)
    {
        // The text has to be set before the popup call, because the menu is answered while that
        // call runs. The short message loop afterwards lets posted work finish before the test
        // looks at the result.
        responder.menuItemText = text;
        toolbar->popupPresetMenu_();
        runMessageLoopFor (10);
    }

    void setPreference (int id, bool value) { preferences().set (id, value, -1, true); }

    /** Makes the user database read-only under the toolbar, as a failing disk would. */
    void reopenDatabaseReadOnly()
    {
        // The same manager object is closed and opened again, so the test and the toolbar go on
        // using it and a failure shows only at the next write. ASSERT_TRUE leaves this helper
        // alone; the calling test continues.
        presets->close();
        ASSERT_TRUE (presets->open (false, false));
    }
};

TEST_F (QorsToolbarPresetMenuTest, UnsavedChangesAskBeforeAPresetLoads)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    fillBankZero ({ { 0, "one" }, { 1, "two" } });

    // The question needs both unsaved changes and the preference. In the first three rows one of
    // them is off, so the answer 0 is never used and the preset loads; in the last two the
    // question comes up, where 0 keeps "one" and 1 loads "two".
    struct Case { bool dirty, confirm; int answer; bool asked, loaded; };
    const Case cases[] = {
        { false, true,  0, false, true },
        { false, false, 0, false, true },
        { true,  false, 0, false, true },
        { true,  true,  0, true,  false },
        { true,  true,  1, true,  true },
    };

    for (const auto& c : cases)
    {
        load (0);
        // Set after load, because loading a preset clears the dirty flag; the other way round
        // every row would run with a clean state.
        core->setDirty (c.dirty, true);
        setPreference (zt::PluginResources::confirmLosingChangesId, c.confirm);
        // The titles are compared as a whole list, so windows recorded by an earlier row would
        // make this one fail.
        responder.alerts.clear();
        answer ({ { c.answer } });

        choosePresetMenuItem ("two");

        const auto where = juce::String ("dirty ") + (c.dirty ? "on" : "off") + ", confirm " + (c.confirm ? "on" : "off")
                         + ", answer " + juce::String (c.answer);
        EXPECT_EQ (responder.alertTitles(), c.asked ? juce::StringArray ("Unsaved changes") : juce::StringArray()) << where;
        EXPECT_EQ (currentName(), c.loaded ? "two" : "one") << where;
        // A load leaves a clean state, so the flag survives only where nothing was loaded: dirty
        // with answer 0 stays dirty, dirty with answer 1 ends clean.
        EXPECT_EQ (core->isDirty(), c.dirty && ! c.loaded) << where;
    }
}

TEST_F (QorsToolbarPresetMenuTest, ListsPresetsInNameOrderAndTicksTheLoadedOne)
{
    makeToolbar();
    // The names are stored out of order on purpose: by slot the menu would read b, A, c, by name
    // it reads A, b, c. Slot 2 gets no name and must not appear in the list.
    fillBankZero ({ { 0, "b" }, { 1, "A" }, { 3, "c" } });
    load (3);

    // An empty text dismisses the menu without choosing, so the state stays as it was and the menu
    // that was shown can be inspected.
    choosePresetMenuItem ({});

    juce::StringArray texts;
    // Flattens the menu into one string, with "--" for a separator and " *" after a ticked item,
    // so a single comparison covers order, grouping and tick.
    for (juce::PopupMenu::MenuItemIterator it (responder.shownMenu); it.next();)
        texts.add (it.getItem().isSeparator ? "--" : it.getItem().text + (it.getItem().isTicked ? " *" : ""));

    EXPECT_EQ (texts.joinIntoString ("|"), "Rename|Delete|Save as Initial Preset|--|Initial Preset|--|A|b|c *");
    EXPECT_TRUE (responder.item ("Rename").isEnabled);

    // Loads a state from a file with an empty preset id. The current state then belongs to no
    // preset in the database, which leaves Rename and Delete without a target and no preset
    // ticked.
    ASSERT_EQ (core->loadStateFromFile (core->getInitialFile(), QorsCore::initialPresetName, {}), juce::String());
    choosePresetMenuItem ({});
    EXPECT_FALSE (responder.item ("Rename").isEnabled) << "no preset to rename";
    EXPECT_FALSE (responder.item ("Delete").isEnabled);
    EXPECT_FALSE (responder.item ("c").isTicked);
}

TEST_F (QorsToolbarPresetMenuTest, AUserDatabaseRestoredFromTheFactoryOffersEveryFactoryPreset)
{
    // What the first start does: the user database becomes a copy of the installed factory file.
    const auto staged = juce::File (QS_STAGED_SYSTEM_DIR).getChildFile ("factory-presets.db");
    // A second manager opened on the staged file itself supplies the expected names, so the test
    // does not depend on a fixed list of factory presets.
    zt::PresetManager factory (presets->getProductName(), 0, staged);
    ASSERT_TRUE (factory.open (false, false));
    // The database is closed before its file is replaced, since an open connection would go on
    // with a file changed underneath it. The toolbar is made after the reopening, so it starts
    // from the copied content.
    presets->close();
    ASSERT_TRUE (staged.copyFileTo (presets->getDatabaseFile()));
    ASSERT_TRUE (presets->open (true, false));
    makeToolbar();
    choosePresetMenuItem ({});

    int factoryPresets = 0;

    for (int bank = 0; bank < factory.getNumBanks(); ++bank)
    {
        // Counts the presets across the banks while checking them. The count matters after the
        // loop: with an empty factory file no name would be compared and the test would pass
        // without having checked anything.
        for (int slot = 0; slot < factory.getNumPresets (bank); ++slot, ++factoryPresets)
        {
            const auto name = factory.getPresetName (bank, slot);
            EXPECT_TRUE (responder.hasItem (name)) << name << " of bank " << bank << " is not in the menu";
        }
    }

    EXPECT_GT (factoryPresets, 0);

    // Among them the presets with the vocal modulation on.
    choosePresetMenuItem ("Vocal Presence");
    EXPECT_EQ (currentName(), "Vocal Presence");
    // Checks the loaded parameter as well as the name, which shows that the stored content reached
    // the setup and not merely the preset's label.
    EXPECT_EQ (core->getCurrentSetup()->getParameterInt (zt::ParameterAddress (0, "vocal_mod")), 1);
}

TEST_F (QorsToolbarPresetMenuTest, TheInitialPresetItemsFollowTheFilesAndTheModifiers)
{
    makeToolbar();
    const auto restore = juce::String ("Restore Initial Preset to default settings");

    // The restore item needs a held modifier and an existing default file: Alt or Shift shows it,
    // Alt without the default file does not. Whether "Initial Preset" can be chosen depends on the
    // initial file alone, as the last row shows.
    struct Case { juce::ModifierKeys modifiers; bool defaultExists, initialExists; bool restoreShown, loadEnabled; };
    const Case cases[] = {
        { {},                                 true,  true,  false, true },
        { juce::ModifierKeys::altModifier,    true,  true,  true,  true },
        { juce::ModifierKeys::shiftModifier,  true,  true,  true,  true },
        { juce::ModifierKeys::altModifier,    false, true,  false, true },
        { {},                                 true,  false, false, false },
    };

    juce::MemoryBlock defaultContent;
    // Read once before the loop, because each row deletes the default file and writes it back from
    // this copy where the row wants it to exist.
    ASSERT_TRUE (core->getDefaultFile().loadFileAsData (defaultContent));

    for (const auto& c : cases)
    {
        // Both files go first, so a row that wants one missing does not find the one written by
        // the row before.
        core->getDefaultFile().deleteFile();
        core->getInitialFile().deleteFile();

        for (const auto& [exists, file] : { std::pair { c.defaultExists, core->getDefaultFile() },
                                            std::pair { c.initialExists, core->getInitialFile() } })
        {
            if (exists)
            {
                ASSERT_TRUE (file.replaceWithData (defaultContent.getData(), defaultContent.getSize()));
            }
        }

        // The modifiers are a static of juce::ModifierKeys that outlives a row. Setting them in
        // every row, also to none, keeps the Alt or Shift of an earlier row out of a later one.
        juce::ModifierKeys::currentModifiers = c.modifiers;
        choosePresetMenuItem ({});
        EXPECT_EQ (responder.hasItem (restore), c.restoreShown) << c.modifiers.getRawFlags();
        EXPECT_EQ (responder.item ("Initial Preset").isEnabled, c.loadEnabled);
    }
}

TEST_F (QorsToolbarPresetMenuTest, SavesRestoresAndLoadsTheInitialPreset)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    fillBankZero ({ { 0, "one" } });
    load (0);
    // The wet value serves as a fingerprint of the state: 0.9 is what gets saved here, and later
    // values differ from it, so each check can tell which state is in effect.
    setWet (0.9f);

    answer ({ { 1 } });
    choosePresetMenuItem ("Save as Initial Preset");
    EXPECT_EQ (responder.alerts.at (0).title, "Overwriting Initial Preset");
    EXPECT_EQ (currentName(), QorsCore::initialPresetName) << "the state now comes from the Initial Preset";
    // The state no longer belongs to "one", so its preset id is empty although a preset was loaded
    // before the save.
    EXPECT_EQ (currentId(), juce::String());
    EXPECT_FALSE (core->isDirty());

    // Moves the value away from the saved 0.9 and makes the state dirty, which is why loading the
    // Initial Preset needs an answer to the question about unsaved changes.
    setWet (0.1f);
    answer ({ { 1 } });
    choosePresetMenuItem ("Initial Preset");
    EXPECT_NEAR (wet(), 0.9f, 1.0e-4f) << "loads what was saved, after the unsaved-changes question";

    // The restore item appears in the menu only while a modifier is held, so without this line
    // there would be nothing to choose.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::altModifier;
    answer ({ { 1 } });
    choosePresetMenuItem ("Restore Initial Preset to default settings");
    EXPECT_EQ (responder.alerts.back().title, "Restore Initial Preset");
    EXPECT_NEAR (wet(), 0.9f, 1.0e-4f) << "the current state is left alone";

    juce::MemoryBlock restored, factory;
    // Restoring rewrites the initial file and leaves the running state alone, hence the comparison
    // of file contents, byte for byte, next to the check that wet is still 0.9.
    ASSERT_TRUE (core->getInitialFile().loadFileAsData (restored));
    ASSERT_TRUE (core->getDefaultFile().loadFileAsData (factory));
    EXPECT_EQ (restored, factory);

    answer ({ { 0 } });
    // Gives the running state a value of its own before No is answered. If the save went ahead all
    // the same, the file would differ from the factory content and the last check would fail.
    setWet (0.2f);
    choosePresetMenuItem ("Save as Initial Preset");
    juce::MemoryBlock kept;
    ASSERT_TRUE (core->getInitialFile().loadFileAsData (kept));
    EXPECT_EQ (kept, factory) << "No keeps the Initial Preset";
}

TEST_F (QorsToolbarPresetMenuTest, AnInitialPresetOverAFolderIsReportedAndChangesNothing)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    fillBankZero ({ { 0, "one" } });
    load (0);
    // Set so that the test can see the flag kept. A successful save would leave the state clean
    // and named after the Initial Preset, so "one" and dirty together show that nothing was taken
    // over.
    core->setDirty (true, true);

    const auto initial = core->getInitialFile();
    ASSERT_TRUE (initial.deleteFile());
    // A folder at the path of the file makes writing fail in a way that can be repeated on any
    // disk, without touching permissions.
    ASSERT_TRUE (initial.createDirectory());

    // The 1 confirms the overwriting; the 0 closes the error message that follows. The error is
    // therefore the second recorded window.
    answer ({ { 1 }, { 0 } });
    choosePresetMenuItem ("Save as Initial Preset");

    ASSERT_EQ (responder.alerts.size(), 2u);
    EXPECT_EQ (responder.alerts[1].title, "Save error");
    EXPECT_EQ (responder.alerts[1].message, "\"" + initial.getFullPathName() + "\" already exists and is a directory");
    EXPECT_TRUE (initial.isDirectory());
    EXPECT_EQ (currentName(), "one");
    EXPECT_TRUE (core->isDirty());

    answer ({ { 1 }, { 0 } });
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::shiftModifier;
    choosePresetMenuItem ("Restore Initial Preset to default settings");
    // The last window is the one to look at, because the question that confirms the restoring
    // comes before the error.
    EXPECT_EQ (responder.alerts.back().message, "Unable to restore default content for initial preset");
    EXPECT_TRUE (initial.isDirectory());
}

TEST_F (QorsToolbarPresetMenuTest, SaveAsOverwritesTheSlotOfANameInAnotherCase)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    fillBankZero ({ { 0, "Drums" }, { 1, "Keys" } });

    // With the preference on, the answer decides: 1 overwrites, 0 keeps. With it off the name
    // dialog is the only window, the slot is overwritten at once and the second scripted answer is
    // not needed.
    struct Case { bool confirm; int answer; bool asked, overwritten; };
    const Case cases[] = {
        { true,  1, true,  true },
        { true,  0, true,  false },
        { false, 0, false, true },
    };

    for (const auto& c : cases)
    {
        // Puts the original spelling back into slot 0, since a row that overwrites leaves "drums"
        // there.
        ASSERT_EQ (core->storePreset (*presets, 0, 0, "Drums"), juce::String());
        // The current preset is "Keys", not the one to be overwritten. The name check below can
        // then tell a completed SAVE AS, which moves on to "drums", from a refused one, which
        // stays at "Keys".
        load (1);
        setWet (0.25f);
        setPreference (zt::PluginResources::confirmOverwritingPresetId, c.confirm);
        responder.alerts.clear();
        answer ({ { 1, juce::String ("drums") }, { c.answer } });

        toolbar->performPresetSaveAs_();

        EXPECT_EQ (responder.alertTitles(), c.asked ? juce::StringArray ("New preset", "Overwriting preset") : juce::StringArray ("New preset"));
        if (c.asked)
        {
            EXPECT_EQ (responder.alerts[1].message, "You are overwriting \"drums\", its previous content will be lost. Continue?");
        }

        // Typing "drums" finds "Drums" in slot 0, so that slot is reused and takes the typed
        // spelling. When the question is answered with No, the old spelling remains.
        EXPECT_EQ (bankZeroNames(), juce::StringArray (c.overwritten ? "drums" : "Drums", "Keys")) << "no slot is added";
        EXPECT_EQ (currentName(), c.overwritten ? "drums" : "Keys");
    }
}

TEST_F (QorsToolbarPresetMenuTest, TheNameDialogRefusesReservedAndBlankNames)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    fillBankZero ({ { 0, "Drums" } });
    load (0);

    // The first name is trimmed and matches the reserved name regardless of case, so a message
    // appears, closed by the 0. The blank name brings the dialog back without a message. The last
    // one is accepted as "Bass".
    answer ({ { 1, juce::String (" initial preset ") }, { 0 }, { 1, juce::String ("   ") }, { 1, juce::String ("  Bass  ") } });
    toolbar->performPresetSaveAs_();

    EXPECT_EQ (responder.alertTitles(), juce::StringArray ("New preset", "Reserved name", "New preset", "New preset"));
    EXPECT_EQ (responder.alerts[0].field, "Drums") << "the current name is proposed";
    EXPECT_EQ (responder.alerts[1].message, "\"initial preset\" is a reserved name and it cannot be used for a regular preset");
    EXPECT_EQ (bankZeroNames(), juce::StringArray ("Drums", "Bass")) << "a new name is appended, trimmed";
    EXPECT_EQ (currentName(), "Bass");

    // The result decides, not the text: a name typed into a cancelled dialog must not create a
    // preset.
    answer ({ { 0, juce::String ("Never") } });
    toolbar->performPresetSaveAs_();
    EXPECT_EQ (bankZeroNames(), juce::StringArray ("Drums", "Bass")) << "Cancel changes nothing";

    // A typed name is a value, never SQL.
    const juce::String quoted ("x'); DELETE FROM presets; --");
    // The quote would end an SQL string if the name were pasted into a statement. Finding all
    // three names afterwards, the typed one unchanged, shows that it was stored as plain text and
    // that no preset was deleted.
    answer ({ { 1, quoted } });
    toolbar->performPresetSaveAs_();
    EXPECT_EQ (bankZeroNames(), juce::StringArray ("Drums", "Bass", quoted));
}

TEST_F (QorsToolbarPresetMenuTest, SaveWithoutAPresetAsksForANameWithTheDate)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    fillBankZero ({ { 0, "Drums" } });
    // The state now comes from a file and has no preset id, so a save has no slot to write to and
    // must ask for a name first.
    ASSERT_EQ (core->loadStateFromFile (core->getInitialFile(), QorsCore::initialPresetName, {}), juce::String());

    // Cancelled at once, because the test is about the proposed name that the dialog showed, which
    // is recorded with the window.
    answer ({ { 0 } });
    toolbar->performPresetSave_();

    ASSERT_EQ (responder.alertTitles(), juce::StringArray ("New preset"));
    const auto proposed = responder.alerts[0].field;
    EXPECT_TRUE (proposed.contains (juce::String (juce::Time::getCurrentTime().getYear()))) << proposed;
    EXPECT_TRUE (proposed.containsIgnoreCase ("am") || proposed.containsIgnoreCase ("pm")) << "a 12-hour clock: " << proposed;
}

TEST_F (QorsToolbarPresetMenuTest, SaveStoresIntoTheLoadedPresetAndReportsAFailure)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    // Two presets that differ only in case make the target visible: a save that looked up its slot
    // by name regardless of case could write into slot 0 instead of the loaded slot 1.
    fillBankZero ({ { 0, "Drums" }, { 1, "drums" } });
    load (1);
    setWet (0.125f);

    toolbar->performPresetSave_();
    EXPECT_TRUE (responder.alerts.empty()) << "no dialog: the state came from slot 1";
    EXPECT_FALSE (core->isDirty());

    load (0);
    // Reads both slots back from the database. The new value has to be found in slot 1 and must
    // not have reached slot 0.
    EXPECT_NE (wet(), 0.125f) << "the other spelling was not written";
    load (1);
    EXPECT_NEAR (wet(), 0.125f, 1.0e-4f);

    setWet (0.5f);
    // The change is made first and the database becomes read-only after it, so the save has
    // something to write and fails on writing. The flag must stay set, or the user could lose the
    // change without being asked.
    reopenDatabaseReadOnly();
    toolbar->performPresetSave_();
    EXPECT_EQ (responder.alertTitles(), juce::StringArray ("Save error"));
    EXPECT_TRUE (core->isDirty()) << "the changes are still unsaved";
}

TEST_F (QorsToolbarPresetMenuTest, RenameAndDeleteActOnTheLoadedPreset)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    fillBankZero ({ { 0, "Drums" }, { 1, "drums" } });
    load (1);
    // Remembered to show that renaming changes the name in place: the id stays the same, so the
    // running state is still tied to its preset.
    const auto loadedId = currentId();

    answer ({ { 1, juce::String ("Snare") } });
    choosePresetMenuItem ("Rename");
    EXPECT_EQ (responder.alerts.at (0).title, "Rename preset");
    EXPECT_EQ (responder.alerts.at (0).field, "drums");
    EXPECT_EQ (bankZeroNames(), juce::StringArray ("Drums", "Snare"));
    EXPECT_EQ (currentName(), "Snare");
    EXPECT_EQ (currentId(), loadedId);

    answer ({ { 0 } });
    choosePresetMenuItem ("Delete");
    EXPECT_EQ (responder.alerts.back().message, "You are deleting \"Snare\", its content will be lost. Continue?");
    EXPECT_EQ (bankZeroNames(), juce::StringArray ("Drums", "Snare")) << "No deletes nothing";

    answer ({ { 1 } });
    choosePresetMenuItem ("Delete");
    EXPECT_EQ (bankZeroNames(), juce::StringArray ("Drums"));
    EXPECT_EQ (currentName(), "Snare") << "the name stays on the toolbar";
    // Once the preset is gone its id is cleared and the state counts as unsaved, since the
    // database no longer holds a copy of it. Rename and Delete then have no target either.
    EXPECT_EQ (currentId(), juce::String());
    EXPECT_TRUE (core->isDirty());
}

// Rename keeps the rule SAVE AS keeps: no two presets of the bank whose names
// differ only in case (the toolbar could not tell them apart, and SAVE AS of
// one would overwrite the other), and never the reserved name.
TEST_F (QorsToolbarPresetMenuTest, RenameRefusesTheNameOfAnotherPresetInAnyCaseAndTheReservedName)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    fillBankZero ({ { 0, "Gentle Glue" }, { 1, "Zed" } });

    // Holds one rename attempt: the answers in the order they are needed, the window titles they
    // should produce, and the names of bank 0 afterwards, where the second one is the renamed
    // preset.
    struct Case
    {
        const char* what;
        std::vector<Answer> answers;
        juce::StringArray titles, names;
    };

    // In the first row "gentle glue" is refused, the first 0 closes the message and the second
    // cancels the dialog that came back. A preset does not collide with itself, so "Zed" can
    // become "zED" or stay as it is.
    const Case cases[] = {
        { "another preset's name in another case", { { 1, juce::String ("gentle glue") }, { 0 }, { 0 } },
          { "Rename preset", "Name in use", "Rename preset" }, { "Gentle Glue", "Zed" } },
        { "the reserved name", { { 1, juce::String (" INITIAL preset ") }, { 0 }, { 0 } },
          { "Rename preset", "Reserved name", "Rename preset" }, { "Gentle Glue", "Zed" } },
        { "refused, then a free name", { { 1, juce::String ("GENTLE GLUE") }, { 0 }, { 1, juce::String ("Glue Two") } },
          { "Rename preset", "Name in use", "Rename preset" }, { "Gentle Glue", "Glue Two" } },
        { "its own name in another case", { { 1, juce::String ("zED") } },
          { "Rename preset" }, { "Gentle Glue", "zED" } },
        { "its own name unchanged", { { 1, juce::String ("Zed") } },
          { "Rename preset" }, { "Gentle Glue", "Zed" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Undoes the renaming of the row before, which may have left "Glue Two" or "zED" in slot
        // 1. It comes before load, so the state is loaded under the name "Zed".
        ASSERT_TRUE (presets->renamePreset (0, 1, "Zed", true));
        load (1);
        responder.alerts.clear();
        responder.answers.assign (c.answers.begin(), c.answers.end());

        choosePresetMenuItem ("Rename");

        EXPECT_EQ (responder.alertTitles(), c.titles);
        EXPECT_EQ (bankZeroNames(), c.names);
        EXPECT_EQ (currentName(), c.names[1]) << "the toolbar shows the preset's name";

        if (c.titles.contains ("Name in use"))
        {
            // The message quotes the stored spelling of the other preset, not the typed one, while
            // the returning dialog keeps the typed text without its outer spaces.
            EXPECT_EQ (responder.alerts[1].message, "Another preset is already named \"Gentle Glue\": choose another name");
            EXPECT_EQ (responder.alerts[2].field, c.answers[0].name->trim()) << "the dialog comes back as the user left it";
        }
    }
}

TEST_F (QorsToolbarPresetMenuTest, AFailedDeletionKeepsTheIdAndTheDirtyFlag)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    fillBankZero ({ { 0, "Drums" } });
    load (0);
    const auto loadedId = currentId();

    answer ({ { 1 } });
    // The database turns read-only while the question is on screen. The preset can thus still be
    // loaded, and the confirmed deletion is the step that fails.
    responder.duringAlert = [this] { reopenDatabaseReadOnly(); };
    choosePresetMenuItem ("Delete");

    EXPECT_EQ (bankZeroNames(), juce::StringArray ("Drums"));
    // Id and flag may change only after the deletion has succeeded. Otherwise a preset that still
    // exists would lose its link to the running state, and a clean state would be reported as
    // unsaved.
    EXPECT_EQ (currentId(), loadedId);
    EXPECT_FALSE (core->isDirty());
}

TEST_F (QorsToolbarPresetMenuTest, AToolbarClosedDuringAFlowIsNotTouchedAgain)
{
    QS_REQUIRE_DISPLAY();

    // Each flow is started directly on a toolbar that is destroyed while its first menu or dialog
    // is open. After such a call returns, the flow has to find out whether the toolbar still
    // exists before it uses a member.
    struct Case { const char* flow; std::function<void (QorsToolbar&)> run; };
    const Case cases[] = {
        { "menu",       [] (QorsToolbar& t) { t.popupPresetMenu_(); } },
        { "save as",    [] (QorsToolbar& t) { t.performPresetSaveAs_(); } },
        { "delete",     [] (QorsToolbar& t) { t.performPresetDelete_ (0); } },
        { "rename",     [] (QorsToolbar& t) { t.renameCurrentPreset_ (0); } },
        { "initial",    [] (QorsToolbar& t) { t.performInitialPresetSave_(); } },
    };

    makeToolbar();
    fillBankZero ({ { 0, "Drums" } });

    for (const auto& c : cases)
    {
        load (0);
        // The row before destroyed the toolbar, so a new one is put on the same editor; the
        // presets and the loaded state are kept.
        if (toolbar == nullptr)
            toolbar = std::make_unique<QorsToolbar> (*editor);

        responder.menuItemText = "Delete";
        // One script fits all flows: a flow that wrongly went on would get a confirmed name or a
        // Yes, and would save "Other", rename "Drums" or delete it, which the name checks would
        // reveal.
        answer ({ { 1, juce::String ("Other") }, { 1 } });
        responder.duringMenu = responder.duringAlert = [this] { toolbar.reset(); };

        // The flow gets a reference to the object itself, since the unique_ptr is emptied while
        // the call is still running.
        auto* closing = toolbar.get();
        c.run (*closing);

        EXPECT_EQ (toolbar, nullptr) << c.flow;
        EXPECT_EQ (bankZeroNames(), juce::StringArray ("Drums")) << c.flow << ": the answer of a closed toolbar is dropped";
        EXPECT_EQ (currentName(), "Drums") << c.flow;
    }
}
/** Shows every alert window on screen in a real modal loop, as the program
    does, and types into the one with a name field once that field has the
    keyboard focus, without clicking it. */
class KeyboardResponder : public QorsModalResponder
{
public:
    // Running the window blocks until it is closed, so the typing is posted beforehand and takes
    // place inside the modal loop. The SafePointer turns null if the field is deleted before the
    // posted call arrives.
    int runAlertWindow (juce::AlertWindow& window) override
    {
        titles.add (window.getName());

        if (auto* field = window.getTextEditor ("name"))
        {
            const juce::Component::SafePointer<juce::TextEditor> safeField (field);
            juce::MessageManager::callAsync ([this, safeField] { typeInto (safeField); });
        }

        return QorsModalResponder::runAlertWindow (window);
    }

    void typeInto (juce::Component::SafePointer<juce::TextEditor> field)
    {
        // Seen before typing: the focus and the selection as the dialog came up by itself.
        focused = field != nullptr && runMessageLoopUntil ([field] { return field == nullptr || field->hasKeyboardFocus (false); }, 5000)
               && field != nullptr && field->hasKeyboardFocus (false);
        // Compares the length of the selection with that of the text. With the whole proposal
        // selected, the first typed character replaces it; a partial selection would leave remains
        // of the old name.
        proposalSelected = focused && field->getHighlightedRegion().getLength() == field->getTotalNumChars();

        // Without focus, or when the typing fails, the dialog is closed with result 0. The modal
        // loop then ends and the test fails on its checks instead of waiting for input that never
        // comes.
        if (field == nullptr || ! focused || ! typeOnceFocused (*field, typed))
            if (field != nullptr)
                if (auto* window = field->findParentComponentOfClass<juce::AlertWindow>())
                    window->exitModalState (0);
    }

    juce::String typed;
    juce::StringArray titles;
    // Written by typeInto and read by the test after the dialog has closed; the test resets both
    // before each dialog.
    bool focused = false, proposalSelected = false;
};

TEST_F (QorsToolbarPresetMenuTest, NameDialogsTakeTheKeyboardAtOnceAndTypingReplacesTheProposal)
{
    QS_REQUIRE_DISPLAY();

    const FocusTurn turn;
    makeToolbar();
    fillBankZero ({ { 0, "Drums" } });
    load (0);

    KeyboardResponder keyboard;
    const QorsModalResponder::ScopedOverride onScreen { keyboard };

    // The rows build on each other: SAVE AS creates "Typed" and Rename turns it into "Retyped".
    // The slot is looked up inside the lambda, when the dialog is opened, because the preset does
    // not exist yet when the table is built.
    struct Case { const char* dialog; std::function<void()> open; juce::String expectedName; };
    const Case cases[] = {
        { "SAVE AS", [this] { toolbar->performPresetSaveAs_(); },                      "Typed" },
        { "Rename",  [this] { toolbar->renameCurrentPreset_ (toolbar->getPresetIndexMap().findSlot ("Typed")); }, "Retyped" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dialog);
        keyboard.typed = c.expectedName;
        keyboard.focused = keyboard.proposalSelected = false;
        c.open();

        EXPECT_TRUE (keyboard.focused) << "the name field has the keyboard focus";
        EXPECT_TRUE (keyboard.proposalSelected) << "the proposed name is selected";
        EXPECT_GE (toolbar->getPresetIndexMap().findSlot (c.expectedName), 0) << "typing replaced the proposal";
    }

    EXPECT_EQ (bankZeroNames(), juce::StringArray ("Drums", "Retyped"));
}

TEST_F (QorsToolbarPresetMenuTest, AReservedNameMessageShowsWithoutTheNameDialogAroundIt)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();

    // The name dialog shows as the real loop shows it; the message records whether it is still on screen.
    juce::AlertWindow* nameDialog = nullptr;
    // Starts as true, so the test also fails if the message never appears and the callback has no
    // chance to set it.
    bool nameDialogVisibleDuringMessage = true;
    responder.duringAlert = [&]
    {
        auto& shown = responder.alerts.back();

        if (shown.title == "Reserved name")
            nameDialogVisibleDuringMessage = nameDialog != nullptr && nameDialog->isVisible();
    };

    answer ({ { 1, juce::String ("initial preset") }, { 0 }, { 0 } });
    responder.onWindow = [&] (juce::AlertWindow& window)
    {
        if (window.getTextEditor ("name") != nullptr)
        {
            nameDialog = &window;
            window.setVisible (true);
        }
    };
    // Cancelling the dialog that comes back yields an empty name, which tells the caller that
    // there is nothing to save.
    EXPECT_EQ (toolbar->askPresetName_ (false, "x"), juce::String());

    EXPECT_EQ (responder.alertTitles(), juce::StringArray ("New preset", "Reserved name", "New preset"));
    EXPECT_FALSE (nameDialogVisibleDuringMessage);
}

/** Shows every alert window on screen in a real modal loop, as the program
    does, and once it is showing records it and answers it with the next
    scripted result (0 when none is left); menus are answered by the script. */
class OnScreenResponder : public MenuScriptResponder
{
public:
    // What was seen of one window while it was up, copied because the window itself may be gone
    // when the test looks.
    struct Shown
    {
        juce::String title, message;
        bool showing = false, onScreen = false;
    };

    int runAlertWindow (juce::AlertWindow& window) override
    {
        // The result is taken from the queue before the modal loop starts and travels with the
        // posted call, so each window keeps its own answer.
        const auto result = results.empty() ? 0 : results.front();

        if (! results.empty())
            results.pop_front();

        const juce::Component::SafePointer<juce::AlertWindow> safe (&window);
        juce::MessageManager::callAsync ([this, safe, result]
        {
            Shown shown;
            // Waits until the window is really visible, since its bounds mean little before that.
            // The wait also ends when the window is deleted, and the pointer is tested again
            // before use.
            shown.showing = runMessageLoopUntil ([safe] { return safe == nullptr || safe->isShowing(); }, 5000) && safe != nullptr;

            if (safe == nullptr)
                return;

            shown.title = safe->getName();
            shown.message = safe->getDescription();

            // userArea leaves out system bars, and contains demands the whole window: a message
            // grown taller than the screen counts as not on screen even if part of it can be seen.
            if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (safe->getScreenBounds()))
                shown.onScreen = display->userArea.contains (safe->getScreenBounds());

            // Recorded before the modal state ends, because ending it lets the caller go on and
            // destroy the window.
            windows.push_back (shown);
            safe->exitModalState (result);
        });

        return QorsModalResponder::runAlertWindow (window);
    }

    juce::StringArray titles() const
    {
        juce::StringArray all;

        for (const auto& shown : windows)
            all.add (shown.title);

        return all;
    }

    std::deque<int> results;
    std::vector<Shown> windows;
};

// A preset whose stored content the product cannot load tells why, in a
// message that fits the screen even when the reason quotes a huge value.
TEST_F (QorsToolbarPresetMenuTest, APresetThatCannotBeLoadedSaysWhyOnScreen)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    fillBankZero ({ { 0, "one" }, { 1, "two" } });

    // Starts from a valid state of the product, changes one thing and packs it in the usual binary
    // form. The load can then fail only because of that change, which the expected reason names.
    const auto stateWith = [this] (const std::function<void (juce::XmlElement&)>& spoil)
    {
        auto state = core->createStateXml (zt::PluginCore::presetStateMode);
        spoil (*state);
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*state, block);
        return block;
    };

    struct Case { const char* what; juce::MemoryBlock content; juce::String reason; };
    // The length 18 covers the characters of the text without its terminating zero. The expected
    // reasons are beginnings only: the last stops after three of the three million digits, as the
    // rest of the quoted value is cut.
    const Case cases[] = {
        { "damaged bytes", juce::MemoryBlock ("not a state at all", 18), "The state data is damaged or not a state of this product" },
        { "another effect", stateWith ([] (juce::XmlElement& s) { s.getChildByName ("effect")->setAttribute ("id", "KX_OTHER"); }),
          "This is not a preset for " },
        { "a 3 MB height", stateWith ([] (juce::XmlElement& s)
          {
              auto* note = s.getChildByName ("scribbles")->createNewChildElement ("scribble");
              note->setAttribute ("id", 1);
              note->setAttribute ("text", "x");
              note->setAttribute ("height", juce::String::repeatedString ("9", 3000000));
          }),
          "Scribble 1: invalid \"height\" attribute: expected a number from 0 to 16777216, got \"999" },
    };

    OnScreenResponder onScreen;
    const QorsModalResponder::ScopedOverride showing { onScreen };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (presets->setPresetContent (0, 1, c.content, true));
        load (0);
        // Makes the state dirty and gives it a recognisable value. The question about unsaved
        // changes comes first, and after the failed load 0.75 must still be there.
        setWet (0.75f);
        onScreen.windows.clear();
        // The single 1 agrees to lose the changes; the queue is then empty, so the error message
        // is closed with 0.
        onScreen.results = { 1 };

        // The menu is answered by the responder in force, which is the on-screen one here, so its
        // own text is set and choosePresetMenuItem, which writes to the fixture's responder,
        // cannot be used.
        onScreen.menuItemText = "two";
        toolbar->popupPresetMenu_();

        ASSERT_EQ (onScreen.titles().joinIntoString ("|"), "Unsaved changes|Load error");
        const auto& message = onScreen.windows[1];
        EXPECT_TRUE (message.showing);
        EXPECT_TRUE (message.onScreen) << "the whole message fits the screen";
        EXPECT_TRUE (message.message.startsWith (c.reason)) << message.message.substring (0, 200);
        EXPECT_LT (message.message.length(), 1000) << "a value from the document is quoted in part";
        EXPECT_EQ (currentName(), "one") << "nothing was loaded";
        EXPECT_NEAR (wet(), 0.75f, 1.0e-4f);
        EXPECT_TRUE (core->isDirty());
    }
}

// A note read from a preset's stored content holds what a typed note could:
// one of 4,000,000 characters crashed the glyph drawing.
TEST_F (QorsToolbarPresetMenuTest, AHugeNoteOfAPresetIsCutWhenThePresetLoads)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    fillBankZero ({ { 0, "one" }, { 1, "two" } });

    auto state = core->createStateXml (zt::PluginCore::presetStateMode);
    auto* note = state->getChildByName ("scribbles")->createNewChildElement ("scribble");
    note->setAttribute ("id", 1);
    // Written straight into the stored content, so the text does not pass through the editing of a
    // note and the limit has to be applied when the preset is loaded.
    note->setAttribute ("text", juce::String::repeatedString ("B", 4000000));
    note->setAttribute ("height", 29.5);
    juce::MemoryBlock content;
    juce::AudioProcessor::copyXmlToBinary (*state, content);
    ASSERT_TRUE (presets->setPresetContent (0, 1, content, true));

    load (0);
    responder.menuItemText = "two";
    toolbar->popupPresetMenu_();

    EXPECT_EQ (currentName(), "two");
    const auto* loaded = core->getCurrentQorsSetup()->findScribble (1);
    ASSERT_NE (loaded, nullptr);
    // The beginning of the text is kept up to the limit and the rest is dropped. An overlong note
    // is no load error, so the preset loads and no window appears.
    EXPECT_EQ (loaded->text, juce::String::repeatedString ("B", QorsSetup::maxScribbleTextLength));
    EXPECT_TRUE (responder.alerts.empty());
}
} // namespace
