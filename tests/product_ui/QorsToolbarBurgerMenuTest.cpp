// The burger menu under Xvfb: its items, scribbles, the state through the
// real clipboard, the manual through a stand-in xdg-open, and preset files
// through a scripted chooser.
#include "engine/product/QorsResources.h"
#include "framework/util/NameText.h"
#include "product_ui/QorsPopupMenuLookAndFeel.h"
#include "tests/product_ui/QorsToolbarMenuTestSupport.h"
#include "tests/support/ClipboardTurn.h"
#include "tests/support/Display.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using namespace qs::test;
using Answer = MenuScriptResponder::Answer;

// Runs the toolbar's menu items against a scripted responder and checks the core, the preset
// database, the clipboard and the files written. Burger menus and file choosers are asynchronous:
// opening one records the request, and a later responder.choose delivers the answer. That gap lets
// a test inspect the request, change files or close the toolbar before the answer arrives. Alerts
// take their replies from the queue set by answer.
class QorsToolbarBurgerMenuTest : public ToolbarMenuFixture
{
protected:
    void openBurgerMenu()
    {
        toolbar->popupBurgerMenu_();
        // A fatal assertion inside a helper ends only the helper; the calling test goes on.
        ASSERT_GT (responder.asyncMenusShown, 0);
    }

    void chooseBurgerItem (const juce::String& text)
    {
        openBurgerMenu();
        responder.choose (text);
        // A short run of the message loop lets work posted by the choice finish. Work that may
        // take longer, such as a paste, is awaited by the tests with runMessageLoopUntil.
        runMessageLoopFor (10);
    }

    juce::File exchangeFolder() { return scratch.getFolder(); }

    void setFolderPreference (const juce::File& folder)
    {
        preferences().set (QorsResources::importExportDirectoryId, folder.getFullPathName(), -1, true);
    }

    juce::String folderPreference() { return preferences().get (QorsResources::importExportDirectoryId).toString(); }

    /** Writes a preset file of this product holding the current state with wet at the value. */
    juce::File writePresetFile (const juce::String& fileName, const juce::String& presetName, float wetValue)
    {
        // The content is taken from the live core, so the call leaves wet at this value in the
        // current state. A test that needs the earlier state must read it first or load a slot
        // afterwards.
        setWet (wetValue);
        zt::PresetManager::PresetDocument document;
        document.name = presetName;
        core->saveStateToBinary (zt::PluginCore::presetStateMode, document.content);
        document.productName = presets->getProductName();
        document.valid = true;

        const auto file = exchangeFolder().getChildFile (fileName);
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and this function
        // has to return the file.
        EXPECT_TRUE (zt::PresetManager::createPresetXml (document, false)->writeTo (file));
        return file;
    }

    float wetOfSlot (int slot)
    {
        // Loads the slot to read it, which replaces the current state and any unsaved change. An
        // empty string means the load succeeded.
        EXPECT_EQ (core->loadPreset (*presets, 0, slot), juce::String());
        return wet();
    }

    /** A state of this product whose scribbles hold elements nested that deep. */
    static juce::String nestedState (int depth)
    {
        // The root and the effect id are those of this product and the tags are balanced, so depth
        // alone decides whether such a state is accepted. Depth 2 gives <a><a></a></a> inside the
        // scribbles.
        return "<?xml version=\"1.0\"?><setup version=\"1\"><scribbles>" + juce::String::repeatedString ("<a>", depth)
             + juce::String::repeatedString ("</a>", depth) + "</scribbles><effect id=\"KX_SORVALEN\"/></setup>";
    }

    TemporaryFolder scratch { "qs_burger_menu" };
};

TEST_F (QorsToolbarBurgerMenuTest, ItemsFollowTheModifiersAndTheOptions)
{
    makeToolbar (productOptions().withManualFile (juce::File ("/opt/manual.pdf")));
    const auto plainVersion = "Ver. " + core->getVersionDescription (false);
    const auto detailedVersion = "Ver. " + core->getVersionDescription (true);
    // If the two descriptions were equal, the checks on which one is shown would prove nothing.
    ASSERT_NE (plainVersion, detailedVersion);

    struct Case { juce::ModifierKeys modifiers; bool extra; };
    const Case cases[] = {
        { {},                                false },
        { juce::ModifierKeys::altModifier,   true },
        { juce::ModifierKeys::shiftModifier, true },
        { juce::ModifierKeys::ctrlModifier,  false },
    };

    for (const auto& c : cases)
    {
        // The modifiers are global to the process and are read while the menu is built, so they
        // are set before opening it and cleared after the loop.
        juce::ModifierKeys::currentModifiers = c.modifiers;
        openBurgerMenu();

        const auto flags = c.modifiers.getRawFlags();
        EXPECT_TRUE (responder.hasItem (c.extra ? detailedVersion : plainVersion)) << flags;
        EXPECT_EQ (responder.hasItem ("Reveal user data files"), c.extra) << flags;
        EXPECT_EQ (responder.hasItem ("Reveal application folder"), c.extra) << flags;
    }

    juce::ModifierKeys::currentModifiers = {};
    for (const auto* always : { "Manual", "Audio settings", "Add Scribble", "Copy current state", "Paste current state",
                                "Current state", "All presets", "Import preset(s)" })
        EXPECT_TRUE (responder.hasItem (always)) << always;

    EXPECT_FALSE (responder.hasItem ("Preferences")) << "the editor has no preferences window";

    // The toolbar is taken down before the editor, and both before makeToolbar builds a new pair
    // with fewer options.
    toolbar.reset();
    editor.reset();
    makeToolbar (QorsEditor::Options().withPresetMenuButtonWidth (260));
    openBurgerMenu();
    EXPECT_FALSE (responder.hasItem ("Manual")) << "no manual file, no item";
    EXPECT_FALSE (responder.hasItem ("Current state")) << "no export without the option";
    EXPECT_FALSE (responder.hasItem ("Import preset(s)"));
}

TEST_F (QorsToolbarBurgerMenuTest, PreferencesShowAndHideTheEditorsWindow)
{
    makeToolbar();
    QorsEditor::PreferencesWindow window;
    // addChildComponent adds the window without showing it, so the menu item starts unticked.
    editor->addChildComponent (window);
    // This pointer makes the item appear: an editor without a window has no Preferences item.
    editor->preferencesWindow = &window;

    openBurgerMenu();
    EXPECT_FALSE (responder.item ("Preferences").isTicked);
    responder.choose ("Preferences");
    EXPECT_TRUE (window.isVisible());

    openBurgerMenu();
    EXPECT_TRUE (responder.item ("Preferences").isTicked);
    responder.choose ("Preferences");
    EXPECT_FALSE (window.isVisible()) << "the same window, hidden again";

    // The window is a local that is destroyed before the fixture's editor, so the editor must let
    // go of it first.
    editor->preferencesWindow = nullptr;
    editor->removeChildComponent (&window);
}

TEST_F (QorsToolbarBurgerMenuTest, AddScribbleCentresANoteInTheContentArea)
{
    makeToolbar();
    // The centre of this area is x = 930 / 2 = 465 and y = 40 + 541 / 2 = 310, the half pixel
    // being dropped.
    editor->contentArea = { 0, 40, 930, 541 };
    chooseBurgerItem ("Add Scribble");

    auto* setup = core->getCurrentQorsSetup();
    ASSERT_EQ (setup->getScribbles().getOrder().size(), 1);
    const auto* note = setup->findScribble (setup->getScribbles().getOrder().getFirst());
    ASSERT_NE (note, nullptr);
    EXPECT_EQ (note->text, "New scribble");
    EXPECT_EQ (juce::Point<int> (note->x, note->y), juce::Point<int> (465, 310));
    // The same height as the Normal entry in a note's Size menu.
    EXPECT_FLOAT_EQ (note->height, 29.5f);
    EXPECT_TRUE (core->isDirty());

    preferences().set (QorsResources::showScribblesId, false, -1, true);
    openBurgerMenu();
    EXPECT_FALSE (responder.item ("Add Scribble").isEnabled) << "no new notes while they are hidden";
}

TEST_F (QorsToolbarBurgerMenuTest, TheVersionGoesToTheClipboard)
{
    QS_REQUIRE_DISPLAY();

    const ClipboardTurn turn;
    makeToolbar();
    // The item shows the short version, but the clipboard receives the detailed one with the
    // product name in front.
    chooseBurgerItem ("Ver. " + core->getVersionDescription (false));

    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "Qor Sorvalen " + core->getVersionDescription (true));
    ASSERT_EQ (responder.asyncMessages.size(), 1u);
    EXPECT_EQ (responder.asyncMessages[0].title, "Copied to the clipboard");
    EXPECT_EQ (responder.asyncMessages[0].message, "Version information has been copied to the clipboard");
}

TEST_F (QorsToolbarBurgerMenuTest, ACopiedStatePastesBackAsAHostState)
{
    QS_REQUIRE_DISPLAY();

    const ClipboardTurn turn;
    makeToolbar();
    // Builds a state with all that the paste must bring back: a source preset, a changed wet
    // value, a note and the dirty flag.
    fillBankZero ({ { 0, "Bass" } });
    load (0);
    setWet (0.3f);
    core->addScribble ("kick", 100, 100, true, 20.0f);

    chooseBurgerItem ("Copy current state");
    EXPECT_TRUE (juce::SystemClipboard::getTextFromClipboard().contains ("<setup"));

    // Wet and the notes now both differ from the copied text, so a paste that restores only part
    // of it is noticed.
    setWet (0.9f);
    core->removeScribble (core->getCurrentQorsSetup()->getScribbles().getOrder().getFirst(), true);

    // Queues the replies to the coming alerts in order. 0 declines and 1 accepts; the question
    // appears because the state has unsaved changes.
    answer ({ { 0 } });
    chooseBurgerItem ("Paste current state");
    EXPECT_EQ (responder.alertTitles(), juce::StringArray ("Unsaved changes"));
    EXPECT_NEAR (wet(), 0.9f, 1.0e-4f) << "No keeps the state";

    answer ({ { 1 } });
    chooseBurgerItem ("Paste current state");
    // The pasted state is applied later on the message loop, so the test waits for the value
    // instead of reading it at once.
    ASSERT_TRUE (runMessageLoopUntil ([this] { return std::abs (wet() - 0.3f) < 1.0e-4f; })) << "the host-state road loads it";
    EXPECT_EQ (core->getCurrentQorsSetup()->getScribbles().getOrder().size(), 1);
    EXPECT_EQ (currentName(), "Bass");
    EXPECT_TRUE (core->isDirty()) << "the copied state had unsaved changes";

    // Text between the elements of a state from another program is dropped on the way.
    setWet (0.9f);
    chooseBurgerItem ("Copy current state");
    const auto copied = juce::SystemClipboard::getTextFromClipboard();
    ASSERT_TRUE (copied.contains ("<effect"));
    juce::SystemClipboard::copyTextToClipboard (copied.replace ("<effect", "stray text<effect"));
    // Moves wet away from the copied 0.9, so the wait below can end only through the paste.
    setWet (0.5f);
    answer ({ { 1 } });
    chooseBurgerItem ("Paste current state");
    EXPECT_TRUE (runMessageLoopUntil ([this] { return std::abs (wet() - 0.9f) < 1.0e-4f; })) << wet();
}

// A preset id is a row id, which SQLite hands out again once the newest row
// is gone, and a state from another machine carries that machine's ids: SAVE
// of such a state asks for a name instead of writing over the preset that
// merely has the id now.
TEST_F (QorsToolbarBurgerMenuTest, SaveNeverWritesOverAPresetThatOnlySharesTheStatesId)
{
    QS_REQUIRE_DISPLAY();

    const ClipboardTurn turn;
    makeToolbar();

    struct Case
    {
        const char* what;
        std::function<void()> makeStaleState;
    };

    // Both cases end with a pasted state that carries the id of the stored preset Other but a
    // different source name. They run later, inside the loop, once the bank has been prepared.
    const Case cases[] = {
        { "copied, deleted, the id reused, pasted", [this]
          {
              setWet (0.25f);
              // The reply accepts the name dialog and supplies the text typed into it.
              answer ({ { 1, juce::String ("Mine") } });
              toolbar->performPresetSaveAs_();
              const auto mineId = currentId();
              chooseBurgerItem ("Copy current state");

              // Confirms the deletion; menuItemText names the item the responder picks in the
              // preset menu. With Kept at id n, Mine had n + 1. Once it is gone, n is the highest
              // id again and the next preset gets n + 1.
              answer ({ { 1 } });
              responder.menuItemText = "Delete";
              toolbar->popupPresetMenu_();

              // Differs from the 0.25 stored in Mine, so an overwritten Other would show in its
              // wet value.
              setWet (0.75f);
              answer ({ { 1, juce::String ("Other") } });
              toolbar->performPresetSaveAs_();
              EXPECT_EQ (currentId(), mineId) << "SQLite gave Other the id Mine had";

              chooseBurgerItem ("Paste current state");
          } },
        { "a state of another database with Other's id", [this]
          {
              setWet (0.75f);
              answer ({ { 1, juce::String ("Other") } });
              toolbar->performPresetSaveAs_();

              // Imitates a state from another machine: the id is one that exists here, while the
              // name belongs to no preset in this bank.
              auto state = core->createStateXml (zt::PluginCore::hostStateMode);
              state->setAttribute ("source_preset_name", "Elsewhere");
              state->setAttribute ("source_preset_id", currentId());
              juce::SystemClipboard::copyTextToClipboard (state->toString());
              chooseBurgerItem ("Paste current state");
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // The cases share one database, so the bank is emptied before each of them by removing
        // slot 0 until none is left.
        while (presets->getNumPresets (0) > 0)
            ASSERT_TRUE (presets->removePreset (0, 0, true));

        fillBankZero ({ { 0, "Kept" } });
        c.makeStaleState();
        // The paste arrives through the message loop. Saving before it has been applied would test
        // the state of Other itself.
        ASSERT_TRUE (runMessageLoopUntil ([this] { return currentName() != "Other"; })) << "the pasted state is current";

        const auto other = toolbar->getPresetIndexMap().findSlot ("Other");
        ASSERT_GE (other, 0);
        // Drops the alerts raised while the state was prepared, so only those of SAVE are
        // compared.
        responder.alerts.clear();
        // Declines the name dialog, so SAVE must end without storing anything.
        answer ({ { 0 } });
        toolbar->performPresetSave_();

        EXPECT_EQ (responder.alertTitles(), juce::StringArray ("New preset")) << "SAVE asks as SAVE AS does";
        EXPECT_EQ (presets->getPresetName (0, other), "Other");
        // Comes last because reading the slot loads it and so replaces the pasted state.
        EXPECT_NEAR (wetOfSlot (other), 0.75f, 1.0e-4f) << "Other keeps its own state";
    }
}

TEST_F (QorsToolbarBurgerMenuTest, PasteIsOfferedOnlyForThisProductsStates)
{
    QS_REQUIRE_DISPLAY();

    const ClipboardTurn turn;
    makeToolbar();
    const auto ownState = core->createStateXml (zt::PluginCore::hostStateMode)->toString();

    auto otherEffect = ownState.replace ("id=\"KX_SORVALEN\"", "id=\"KX_SOMETHING_ELSE\"");
    // Replacing a text that is not found returns the string unchanged, and the case would then
    // test the product's own state.
    ASSERT_NE (otherEffect, ownState);

    struct Case { const char* what; juce::String text; bool offered; };
    // The rejected texts each break one condition. The large one keeps the right root and effect,
    // but each "/>" gains 1 << 20 = 1048576 characters, so its size is what rules it out. The two
    // nested states differ only in depth.
    const Case cases[] = {
        { "this product's state",  ownState,                                       true },
        { "another effect",        otherEffect,                                    false },
        { "another root",          ownState.replace ("<setup", "<notsetup")
                                            .replace ("</setup>", "</notsetup>"),  false },
        { "no XML",                "kick 0.3 wet",                                 false },
        { "an empty clipboard",    {},                                             false },
        { "too large",             ownState.replace ("/>", " padding=\"" + juce::String::repeatedString ("x", 1 << 20) + "\"/>"), false },
        // Text copied from any other program: the check reads it as the menu opens.
        { "nested as deep as allowed", nestedState (250),                          true },
        { "nested 30000 levels",   nestedState (30000),                            false },
    };

    for (const auto& c : cases)
    {
        juce::SystemClipboard::copyTextToClipboard (c.text);
        // Whether the item is enabled is settled as the menu opens, so the menu is opened again
        // for each clipboard text.
        openBurgerMenu();
        EXPECT_EQ (responder.item ("Paste current state").isEnabled, c.offered) << c.what;
    }
}

TEST_F (QorsToolbarBurgerMenuTest, TheManualOpensThroughXdgOpenWithItsPathAsOneArgument)
{
    // A stand-in xdg-open that records its arguments, one a line.
    const auto bin = scratch.getFolder().getChildFile ("bin");
    ASSERT_TRUE (bin.createDirectory());
    const auto record = scratch.getFolder().getChildFile ("arguments.txt");
    const auto script = bin.getChildFile ("xdg-open");
    // Each argument ends up on its own line, so a path split at its spaces would give several
    // lines. The text is written without a byte order mark and with plain line feeds: a mark
    // before #! or a carriage return after /bin/sh would keep the script from running.
    ASSERT_TRUE (script.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record.getFullPathName() + "'\n",
                                      false, false, "\n"));
    ASSERT_TRUE (script.setExecutePermission (true));

    const juce::String oldPath (std::getenv ("PATH"));
    ::setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);

    // The name holds spaces, quotes and a command substitution. A shell given this path as text
    // would split it and create the file pwned, which the last check looks for.
    const auto manual = scratch.getFolder().getChildFile ("Zanterel Qors - User Manual $(touch pwned) 'x'.pdf");
    makeToolbar (productOptions().withManualFile (manual));
    chooseBurgerItem ("Manual");

    // The script runs as a separate process, and its shell creates the output file before anything
    // is written to it. Existence alone would be too early, so the size is checked as well.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return record.existsAsFile() && record.getSize() > 0; }, 5000));
    EXPECT_EQ (record.loadFileAsString(), manual.getFullPathName() + "\n");
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists()) << "no shell read the path";

    ::setenv ("PATH", oldPath.toRawUTF8(), 1);
}

TEST_F (QorsToolbarBurgerMenuTest, ExportProposesTheStatesNameInTheRememberedFolder)
{
    makeToolbar();
    fillBankZero ({ { 0, "Bass" }, { 1, "A/B: \"test\"" }, { 2, "../../../../x/evil" }, { 3, ".hidden" }, { 4, "..." } });
    setFolderPreference (exchangeFolder());

    // A typed name never makes a hidden file or leaves the folder.
    struct Case { int slot; bool dirty; const char* expected; };
    // Characters that a file name should not hold are removed first, then leading dots.
    // "../../../../x/evil" becomes "........xevil" and then "xevil", while "..." leaves nothing
    // and falls back to Untitled. Slot -1 stands for a state without a source preset.
    const Case cases[] = {
        { 0,  false, "Bass.kfp" },
        { 0,  true,  "Bass (modified).kfp" },
        { 1,  false, "AB test.kfp" },
        { 2,  false, "xevil.kfp" },
        { 3,  false, "hidden.kfp" },
        { 4,  false, "Untitled.kfp" },
        { -1, false, "Untitled.kfp" },
    };

    for (const auto& c : cases)
    {
        if (c.slot >= 0)
            load (c.slot);
        else
            core->setSourceNames ({}, {}, {}, true);

        // Set after the load, so the flag of the case stands whatever the load left behind.
        core->setDirty (c.dirty, true);
        chooseBurgerItem ("Current state");
        EXPECT_EQ (responder.chooserRequest.start, exchangeFolder().getChildFile (c.expected));
        EXPECT_EQ (responder.chooserRequest.title, "Choose destination file");
        // An empty list is a cancelled chooser. It has to be answered, because an open chooser
        // keeps the next case from launching its own.
        responder.choose (juce::Array<juce::File>());
    }

    // Names a folder that was never created.
    setFolderPreference (exchangeFolder().getChildFile ("gone"));
    chooseBurgerItem ("Current state");
    EXPECT_EQ (responder.chooserRequest.start.getParentDirectory(), juce::File::getSpecialLocation (juce::File::userDocumentsDirectory))
        << "a folder that is gone falls back to the documents";
    responder.choose (juce::Array<juce::File>());
    EXPECT_EQ (folderPreference(), exchangeFolder().getChildFile ("gone").getFullPathName()) << "a cancelled chooser keeps the preference";
}

TEST_F (QorsToolbarBurgerMenuTest, AnExportedStateImportsBack)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    fillBankZero ({ { 0, "Bass" } });
    load (0);
    setWet (0.375f);

    // A folder other than the remembered one, so the change of the preference after the export is
    // visible.
    const auto target = exchangeFolder().getChildFile ("sub").getChildFile ("Kept.kfp");
    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    chooseBurgerItem ("Current state");
    responder.choose (juce::Array<juce::File> { target });

    ASSERT_TRUE (target.existsAsFile());
    EXPECT_TRUE (juce::parseXML (target)->hasAttribute ("content")) << "the state as base64 text";
    EXPECT_EQ (folderPreference(), target.getParentDirectory().getFullPathName());

    chooseBurgerItem ("Import preset(s)");
    EXPECT_EQ (responder.chooserRequest.start, target.getParentDirectory()) << "the import starts where the export went";
    responder.choose (juce::Array<juce::File> { target });

    // The imported preset is called Kept after the file chosen for the export, not Bass after its
    // source, and so it takes a new slot without a replace question.
    EXPECT_EQ (bankZeroNames(), juce::StringArray ("Bass", "Kept"));
    EXPECT_NEAR (wetOfSlot (1), 0.375f, 1.0e-4f);

    // A file that cannot be written is reported with its path.
    const auto folderInTheWay = exchangeFolder().getChildFile ("Blocked.kfp");
    // Opening a directory for writing fails whatever the permissions are, which makes the failure
    // dependable.
    ASSERT_TRUE (folderInTheWay.createDirectory());
    chooseBurgerItem ("Current state");
    responder.choose (juce::Array<juce::File> { folderInTheWay });
    ASSERT_FALSE (responder.alerts.empty());
    EXPECT_EQ (responder.alerts.back().title, "Save error");
    EXPECT_TRUE (responder.alerts.back().message.contains (folderInTheWay.getFullPathName()));
}

TEST_F (QorsToolbarBurgerMenuTest, ExportAllKeepsSameNamedPresetsOfEveryBank)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    // Slot 1 stays empty between the two presets, to check that the export passes over it.
    fillBankZero ({ { 0, "Bass" }, { 2, "Lead" } });
    // The slash would split the folder name in two; it is removed, so the bank's folder is
    // SecondBank.
    ASSERT_TRUE (presets->insertBank (1, "Second/Bank", {}, true));
    ASSERT_TRUE (presets->insertEmptyPreset (1, 0, true));
    // The same preset name as in bank 0. One folder for each bank keeps the two files from
    // colliding.
    ASSERT_EQ (core->storePreset (*presets, 1, 0, "Bass"), juce::String());

    chooseBurgerItem ("All presets");
    EXPECT_EQ (responder.chooserRequest.title, "Choose destination directory");
    responder.choose (juce::Array<juce::File> { exchangeFolder() });

    const auto first = exchangeFolder().getChildFile ("Presets");
    const auto second = exchangeFolder().getChildFile ("SecondBank");
    EXPECT_TRUE (first.getChildFile ("Bass.kfp").existsAsFile());
    EXPECT_TRUE (first.getChildFile ("Lead.kfp").existsAsFile());
    EXPECT_TRUE (second.getChildFile ("Bass.kfp").existsAsFile()) << "the other bank's Bass is kept beside the first";
    EXPECT_EQ (first.getNumberOfChildFiles (juce::File::findFiles), 2) << "the empty slot is skipped";
    EXPECT_EQ (folderPreference(), exchangeFolder().getFullPathName());
    EXPECT_TRUE (responder.alerts.empty());

    // Again: each existing file is asked about once; No keeps it, Yes writes it.
    ASSERT_TRUE (first.getChildFile ("Lead.kfp").replaceWithText ("old"));
    // The replies follow the export order: Bass and Lead of the first bank, then Bass of the
    // second. The 0 therefore falls on Lead, which keeps the text "old".
    answer ({ { 1 }, { 0 }, { 1 } });
    chooseBurgerItem ("All presets");
    responder.choose (juce::Array<juce::File> { exchangeFolder() });
    EXPECT_EQ (responder.alertTitles(), juce::StringArray ("Export preset", "Export preset", "Export preset"));
    EXPECT_EQ (responder.alerts[0].message, "File \"Bass.kfp\" exists.\nOverwrite?");
    EXPECT_EQ (first.getChildFile ("Lead.kfp").loadFileAsString(), "old") << "No keeps the file";
}

TEST_F (QorsToolbarBurgerMenuTest, ExportAllAsksToSavePendingChangesAndReportsFailedWrites)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    fillBankZero ({ { 0, "Bass" } });
    load (0);
    setWet (0.625f);

    // Declines the question about pending changes, so no chooser may be launched.
    answer ({ { 0 } });
    chooseBurgerItem ("All presets");
    EXPECT_EQ (responder.alertTitles(), juce::StringArray ("Export all presets"));
    EXPECT_EQ (responder.alerts[0].message, "Pending changes must be saved. Proceed?");
    EXPECT_EQ (responder.choosersLaunched, 0) << "Cancel exports nothing";

    // The first 1 agrees to save the pending changes, the second agrees to overwrite, and the 0
    // answers the error message. The last two are used only once the chooser has been answered
    // below.
    answer ({ { 1 }, { 1 }, { 0 } });
    chooseBurgerItem ("All presets");
    EXPECT_FALSE (core->isDirty()) << "saved first";

    const auto blocked = exchangeFolder().getChildFile ("Presets").getChildFile ("Bass.kfp");
    // The chooser is still open here. A directory under the file's name counts as existing, so the
    // overwrite question comes first, and writing then fails although the answer was Yes.
    ASSERT_TRUE (blocked.createDirectory());
    responder.choose (juce::Array<juce::File> { exchangeFolder() });
    // The first title is left from the cancelled attempt; the other three belong to the second
    // one.
    ASSERT_EQ (responder.alertTitles().joinIntoString ("|"), "Export all presets|Export all presets|Export preset|Save error");
    EXPECT_EQ (responder.alerts.back().message, "Unable to write to \"" + blocked.getFullPathName() + "\"");
    // The pending change went into the preset's own slot before the export, so the failed file
    // write does not lose it.
    EXPECT_NEAR (wetOfSlot (0), 0.625f, 1.0e-4f);
}

TEST_F (QorsToolbarBurgerMenuTest, ImportAsksBeforeReplacingAndRefusesForeignFiles)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    fillBankZero ({ { 0, "Drums" } });
    // Read before the files are written: writePresetFile changes the live state, but the slot must
    // still hold this value after a No.
    const auto drumsWet = wetOfSlot (0);

    // Differs from the stored Drums only in case, yet counts as the same name and so raises the
    // replace question.
    const auto sameName = writePresetFile ("drums.kfp", "DRUMS", 0.125f);
    const auto fresh = writePresetFile ("fresh.kfp", "Fresh", 0.25f);
    const auto foreign = writePresetFile ("foreign.kfp", "Foreign", 0.5f);
    // Only the product name is changed, so the file still parses and is refused for that reason
    // alone.
    foreign.replaceWithText (foreign.loadFileAsString().replace ("product_name=\"" + presets->getProductName() + "\"", "product_name=\"Other\""));
    const auto garbage = exchangeFolder().getChildFile ("garbage.kfp");
    garbage.replaceWithText ("<preset name=\"broken\"");

    // The content is another effect's state: refused whole, although the document parses.
    auto otherEffect = core->createStateXml (zt::PluginCore::presetStateMode);
    otherEffect->getChildByName ("effect")->setAttribute ("id", "KX_SOMETHING_ELSE");
    zt::PresetManager::PresetDocument wrongEffect;
    wrongEffect.name = "Wrong";
    juce::AudioProcessor::copyXmlToBinary (*otherEffect, wrongEffect.content);
    wrongEffect.productName = presets->getProductName();
    wrongEffect.valid = true;
    const auto wrong = exchangeFolder().getChildFile ("wrong.kfp");
    ASSERT_TRUE (zt::PresetManager::createPresetXml (wrongEffect, true)->writeTo (wrong));

    // A single reply, for the replace question. The refused files are gathered into one message
    // and raise no questions of their own.
    answer ({ { 0 } });
    chooseBurgerItem ("Import preset(s)");
    // The two acceptable files stand among the refused ones, and fresh comes last, so a refused
    // file must not end the import.
    responder.choose (juce::Array<juce::File> { garbage, sameName, foreign, wrong, fresh });

    EXPECT_EQ (responder.alertTitles(), juce::StringArray ("Import preset", "Import error"));
    EXPECT_EQ (responder.alerts[0].message, "Replace existing preset \"DRUMS\"");
    EXPECT_EQ (responder.alerts[1].message, "These files were not imported:\n"
                                            "\"garbage.kfp\": damaged or not a preset file\n"
                                            "\"foreign.kfp\": a preset of another product\n"
                                            "\"wrong.kfp\": holds no state of Qor Sorvalen") << "a No is no failure";
    EXPECT_EQ (bankZeroNames(), juce::StringArray ("Drums", "Fresh")) << "No keeps Drums; only this product's presets come in";
    EXPECT_NEAR (wetOfSlot (0), drumsWet, 1.0e-4f);

    answer ({ { 1 } });
    chooseBurgerItem ("Import preset(s)");
    responder.choose (juce::Array<juce::File> { sameName });
    // The replaced preset keeps slot 0 but takes the spelling of the name in the file.
    EXPECT_EQ (bankZeroNames(), juce::StringArray ("DRUMS", "Fresh")) << "Yes replaces the slot with the file's preset";
    EXPECT_NEAR (wetOfSlot (0), 0.125f, 1.0e-4f);
}

// A preset file nested thousands of levels deep, or one whose base64 content
// is such a state, is left out like any damaged file; the others come in.
TEST_F (QorsToolbarBurgerMenuTest, ImportLeavesOutDocumentsNestedTooDeep)
{
    makeToolbar();
    // The closing tags match the opening ones, so the text is well formed and depth is the only
    // thing wrong with it.
    const auto nested = juce::String::repeatedString ("<a>", 40000) + juce::String::repeatedString ("</a>", 40000);

    const auto deepFile = exchangeFolder().getChildFile ("deep.kfp");
    ASSERT_TRUE (deepFile.replaceWithText ("<preset manager_format_version=\"1\" name=\"Deep\" product_name=\"" + presets->getProductName()
                                           + "\"><setup version=\"1\"><scribbles>" + nested + "</scribbles></setup></preset>"));

    // The content in the host blob form: the magic number, the text's length, the text.
    zt::PresetManager::PresetDocument deepContent;
    // Here the outer document is flat and the nesting sits inside the content. The file therefore
    // passes the first check and is refused when its state is read, which gives a different reason
    // in the message.
    deepContent.name = "Deep content";
    deepContent.productName = presets->getProductName();
    deepContent.valid = true;
    {
        const auto state = nestedState (40000);
        // The stream trims the block to the written size when it is destroyed, so the inner scope
        // has to end before the content is used.
        juce::MemoryOutputStream out (deepContent.content, false);
        out.writeInt (0x21324356);
        // The length also counts the zero byte written after the text.
        out.writeInt ((int) state.getNumBytesAsUTF8() + 1);
        out << state;
        out.writeByte (0);
    }
    const auto deepContentFile = exchangeFolder().getChildFile ("deep-content.kfp");
    ASSERT_TRUE (zt::PresetManager::createPresetXml (deepContent, false)->writeTo (deepContentFile));
    // The tags alone take 40000 * 7 = 280000 bytes, about 373000 as base64. A smaller file would
    // mean that the writer had dropped the nested content.
    ASSERT_GT (deepContentFile.getSize(), 300000) << "the content as the user's file held it";

    const auto fresh = writePresetFile ("fresh.kfp", "Fresh", 0.25f);
    chooseBurgerItem ("Import preset(s)");
    responder.choose (juce::Array<juce::File> { deepFile, deepContentFile, fresh });

    EXPECT_EQ (bankZeroNames(), juce::StringArray ("Fresh"));
    ASSERT_EQ (responder.alertTitles(), juce::StringArray ("Import error"));
    EXPECT_EQ (responder.alerts[0].message, "These files were not imported:\n\"deep.kfp\": damaged or not a preset file\n"
                                            "\"deep-content.kfp\": holds no state of " + presets->getProductName());
}

TEST_F (QorsToolbarBurgerMenuTest, AnImportNamesEveryFileItLeftOutAndWhy)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    fillBankZero ({ { 0, "Drums" } });

    const auto good = writePresetFile ("good.kfp", "Good", 0.5f);
    const auto empty = exchangeFolder().getChildFile ("empty.kfp");
    ASSERT_TRUE (empty.create());
    const auto folder = exchangeFolder().getChildFile ("folder.kfp");
    ASSERT_TRUE (folder.createDirectory());
    const auto large = exchangeFolder().getChildFile ("large.kfp");
    // Well-formed XML, but the name alone has 1048576 characters, so the file is refused for its
    // size before anything else about it matters.
    ASSERT_TRUE (large.replaceWithText ("<preset name=\"" + juce::String::repeatedString ("x", 1 << 20) + "\"/>"));
    const auto damaged = exchangeFolder().getChildFile ("damaged.kfp");
    ASSERT_TRUE (damaged.replaceWithText ("<preset name=\"half"));
    const auto notPreset = exchangeFolder().getChildFile ("notes.kfp");
    ASSERT_TRUE (notPreset.replaceWithText ("<shopping><item>milk</item></shopping>"));
    // Never created, so it stands for a file that was deleted between the choice and the import.
    const auto missing = exchangeFolder().getChildFile ("gone.kfp");

    struct Case { const char* what; juce::File file; juce::String reason; };
    const Case cases[] = {
        { "a good file",              good,      {} },
        { "an empty file",            empty,     "empty" },
        { "a folder",                 folder,    "a folder, not a preset file" },
        { "too large",                large,     "too large for a preset file" },
        { "damaged",                  damaged,   "damaged or not a preset file" },
        { "another document",         notPreset, "damaged or not a preset file" },
        { "gone since it was chosen", missing,   "not found" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The checks read the first alert, which would otherwise belong to an earlier case.
        responder.alerts.clear();
        chooseBurgerItem ("Import preset(s)");
        responder.choose (juce::Array<juce::File> { c.file });

        if (c.reason.isEmpty())
        {
            EXPECT_TRUE (responder.alerts.empty());
            continue;
        }

        ASSERT_EQ (responder.alertTitles(), juce::StringArray ("Import error"));
        EXPECT_EQ (responder.alerts[0].message, "These files were not imported:\n\"" + c.file.getFileName() + "\": " + c.reason);
    }

    EXPECT_EQ (bankZeroNames(), juce::StringArray ("Drums", "Good"));

    // Control characters of a name stay outside; a name of nothing else takes the file's.
    const auto controls = writePresetFile ("controls.kfp", "Lead\x01\x1b Synth", 0.5f);
    const auto onlyControls = writePresetFile ("Nameless.kfp", "\x02\x03", 0.5f);
    chooseBurgerItem ("Import preset(s)");
    responder.choose (juce::Array<juce::File> { controls, onlyControls });
    EXPECT_EQ (bankZeroNames(), juce::StringArray ("Drums", "Good", "Lead Synth", "Nameless"));

    // A store that fails is reported, not passed over.
    presets->close();
    // Opened this way the database accepts no new preset, so a file that is fine in itself fails
    // at the last step. The broken files below never get that far and are not affected.
    ASSERT_TRUE (presets->open (false, false));
    const auto another = writePresetFile ("another.kfp", "Another", 0.25f);
    responder.alerts.clear();
    chooseBurgerItem ("Import preset(s)");
    responder.choose (juce::Array<juce::File> { another });
    ASSERT_EQ (responder.alertTitles(), juce::StringArray ("Import error"));
    EXPECT_EQ (responder.alerts[0].message, "These files were not imported:\n\"another.kfp\": could not be stored in the preset database");

    // Many failures: the first five whole, then how many more.
    juce::Array<juce::File> many;

    for (int i = 0; i < 8; ++i)
    {
        many.add (exchangeFolder().getChildFile ("broken" + juce::String (i) + ".kfp"));
        ASSERT_TRUE (many.getLast().replaceWithText ("<"));
    }

    responder.alerts.clear();
    chooseBurgerItem ("Import preset(s)");
    responder.choose (many);
    ASSERT_EQ (responder.alertTitles(), juce::StringArray ("Import error"));
    const auto lines = juce::StringArray::fromLines (responder.alerts[0].message);
    // One heading, five files and the closing line make seven; 8 - 5 = 3 files are only counted.
    ASSERT_EQ (lines.size(), 7);
    EXPECT_EQ (lines[5], "\"broken4.kfp\": damaged or not a preset file");
    EXPECT_EQ (lines[6], "and 3 more");
}

// Imported names keep the rules of typed ones: cleaned, cut at 63
// characters, never the reserved name; the message names every file whose
// preset came in under another name, and why.
TEST_F (QorsToolbarBurgerMenuTest, ImportedNamesAreCleanedCutAndNeverReserved)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    fillBankZero ({ { 0, "Drums" } });

    // 1000 characters. The cut at 63 keeps twelve whole words, 60 characters, and then "Glu".
    const auto thousand = juce::String::repeatedString ("Glue ", 200);
    // 0x202e is the Unicode right-to-left override. Text after it is displayed backwards, so this
    // name would look like "Drums exe.kfp".
    const auto override = juce::String ("Drums ") + juce::String::charToString (0x202e) + "pfk.exe";

    struct Case { const char* file; juce::String name, stored, why; };
    // The reserved name is recognised after trimming and without regard to case, and the added
    // "(imported)" sets the preset apart from it. Plain needs no change and so has no reason.
    const Case cases[] = {
        { "long.kfp",    thousand,             thousand.substring (0, 63).trimEnd(), "its name was longer than 63 characters" },
        { "initial.kfp", " initial PRESET ",   "initial PRESET (imported)",          "\"Initial Preset\" is a reserved name" },
        { "rtl.kfp",     override,             "Drums pfk.exe",                      "its name held characters that names cannot hold" },
        { "plain.kfp",   "Plain",              "Plain",                              {} },
    };

    juce::Array<juce::File> files;
    // The existing preset comes first, because the imported ones are added behind it in the order
    // of the files.
    juce::StringArray expectedNames ("Drums"), expectedLines ("These presets were imported under another name:");

    for (const auto& c : cases)
    {
        // The file as another program may write it: the writer of this one cleans the name.
        const auto file = writePresetFile (c.file, c.name, 0.5f);
        const auto cleaned = zt::cleanNameText (c.name);
        // Puts the raw name back in place of the cleaned one. For Plain the two are equal and the
        // file stays as it was.
        ASSERT_TRUE (file.replaceWithText (file.loadFileAsString().replace ("name=\"" + cleaned + "\"", "name=\"" + c.name + "\"")));
        files.add (file);
        expectedNames.add (c.stored);

        if (c.why.isNotEmpty())
            expectedLines.add ("\"" + juce::String (c.file) + "\" as \"" + c.stored + "\" (" + c.why + ")");
    }

    chooseBurgerItem ("Import preset(s)");
    responder.choose (files);

    EXPECT_EQ (bankZeroNames().joinIntoString ("|"), expectedNames.joinIntoString ("|"));
    ASSERT_EQ (responder.alertTitles().joinIntoString ("|"), "Import");
    EXPECT_EQ (responder.alerts[0].message, expectedLines.joinIntoString ("\n"));

    // The menu lists the reserved name once: the Initial Preset's own item.
    responder.menuItemText = {};
    // With no item text set the responder chooses nothing; the menu is opened just to be read.
    toolbar->popupPresetMenu_();
    int reserved = 0;

    // The comparison ignores case, so an "initial PRESET" stored under its raw name would be
    // counted as a second entry.
    for (juce::PopupMenu::MenuItemIterator it (responder.shownMenu); it.next();)
        if (it.getItem().text.equalsIgnoreCase (QorsCore::initialPresetName))
            ++reserved;

    EXPECT_EQ (reserved, 1);
}

/** Shows menus on screen as the program does, records the bounds of the
    menu window once it shows, and dismisses it. */
class OnScreenMenuResponder : public MenuScriptResponder
{
public:
    int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options) override
    {
        // Posted before the menu is shown, because the call below returns only once the menu has
        // closed. The watcher runs while the menu is up.
        juce::MessageManager::callAsync ([this]
        {
            juce::Component* window = nullptr;
            const auto shown = runMessageLoopUntil ([&window]
            {
                // Cleared on each poll, so a pointer to a window that has since gone is never
                // kept.
                window = nullptr;
                auto& desktop = juce::Desktop::getInstance();

                for (int i = 0; i < desktop.getNumComponents() && window == nullptr; ++i)
                    if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isShowing())
                        window = c;

                return window != nullptr;
            }, 5000);

            // If no window shows in time the bounds stay empty, which the test reports. The menu
            // is dismissed in either case, so showMenu can return.
            if (shown)
                menuBounds = window->getScreenBounds();

            juce::PopupMenu::dismissAllActiveMenus();
        });

        // Calls QorsModalResponder directly and so passes over the scripted answer of the class in
        // between, which would not put a menu on screen.
        return QorsModalResponder::showMenu (menu, options);
    }

    juce::Rectangle<int> menuBounds;
};

// A name stored before names were cut (or by another program) still leaves
// the preset menu no wider than half the screen: it was 1256 px wide on a
// screen of 1280.
TEST_F (QorsToolbarBurgerMenuTest, APresetMenuWithAHugeNameStaysNarrow)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    fillBankZero ({ { 0, "Drums" }, { 1, "Bass" } });
    // Renames in the database directly, where a name of this length is still accepted.
    ASSERT_TRUE (presets->renamePreset (0, 1, juce::String::repeatedString ("W", 1000), true));
    toolbar->setVisible (true);
    // The toolbar becomes a window of its own, so the menu has a real place on the screen to open
    // from.
    toolbar->addToDesktop (0);

    OnScreenMenuResponder onScreen;
    // Takes the place of the fixture's responder until the test ends. It is declared after
    // onScreen, so it stops referring to it before onScreen is destroyed.
    const QorsModalResponder::ScopedOverride showing { onScreen };
    toolbar->popupPresetMenu_();

    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    ASSERT_FALSE (onScreen.menuBounds.isEmpty()) << "the menu never showed";
    const auto border = QorsPopupMenuLookAndFeel::getInstance().getPopupMenuBorderSize();
    // Half the screen is the limit for the menu's contents, and the window adds a border on the
    // left and right. With a usable width of 1280 that allows 640 + 2 * border.
    EXPECT_LE (onScreen.menuBounds.getWidth(), display->userArea.getWidth() / 2 + 2 * border);
    EXPECT_TRUE (display->userArea.contains (onScreen.menuBounds));
}

TEST_F (QorsToolbarBurgerMenuTest, OneChooserAtATimeAndNoneAnswersAClosedToolbar)
{
    makeToolbar();
    fillBankZero ({ { 0, "Bass" } });
    // A preset that would import without trouble, so at the end only the missing toolbar can keep
    // it out.
    const auto file = writePresetFile ("new.kfp", "New", 0.5f);

    // The chooser stays unanswered, so it is still open when the next item is chosen and when the
    // toolbar goes.
    chooseBurgerItem ("Import preset(s)");
    chooseBurgerItem ("Current state");
    EXPECT_EQ (responder.choosersLaunched, 1) << "the open chooser keeps the second one away";
    EXPECT_EQ (responder.chooserRequest.title, "Choose preset files to import");

    openBurgerMenu();
    // The menu was opened while the toolbar existed, and its answer comes afterwards. The
    // callbacks of the menu and of the chooser both outlive the toolbar and must find out that it
    // is gone before they use it.
    toolbar.reset();
    responder.choose ("Add Scribble");
    EXPECT_TRUE (core->getCurrentQorsSetup()->getScribbles().getOrder().isEmpty()) << "a menu item of a closed toolbar does nothing";

    responder.choose (juce::Array<juce::File> { file });
    EXPECT_EQ (bankZeroNames(), juce::StringArray ("Bass")) << "the late chooser finds no toolbar";
}
} // namespace
