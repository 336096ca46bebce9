/*
 * Checks the product's toolbar on a started editor: where its children lie, and how it follows the
 * core and the preset database. The fixture keeps the toolbar, borrows the preset manager from the
 * plug-in resources and answers dialogs through a scripted responder. The tests act by clicking
 * child buttons or by changing the database and the core directly, then read the result from the
 * setup or the child components. Presets can be stored once a toolbar exists, because making it
 * adds the first bank to a database without one.
 */
#include "product_ui/QorsToolbar.h"
#include "tests/product_ui/QorsEditorTestSupport.h"
#include "tests/support/Display.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace
{
using namespace qs::test;

// The width of 260 is the basis of the expected positions: the menu button starts at 102 and ends
// at 362, and the save buttons follow one pixel later at 363.
QorsEditor::Options productOptions (bool banksMode = false)
{
    auto options = QorsEditor::Options().withPresetMenuButtonWidth (260);
    options.banksMode = banksMode;
    return options;
}

/** The product's toolbar (preset-menu button 260 wide) on a started editor, over the user database. */
class QorsToolbarTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The manager belongs to the resources and is only borrowed. A test that recreates the
        // core has to fetch this pointer again.
        presets = zt::PluginResources::getInstance()->getUserPresetManager();
        ASSERT_NE (presets, nullptr);
    }

    void TearDown() override
    {
        // The toolbar was built on the editor, so it has to go before the base class takes the
        // editor down.
        toolbar.reset();
        EditorFixture::TearDown();
    }

    // The options take effect only when no editor exists yet; a test that wants others must reset
    // the toolbar and the editor first. An existing toolbar is destroyed after the new one has
    // been built, so for a moment there are two on the same editor unless the test resets it.
    QorsToolbar& makeToolbar (QorsEditor::Options options = productOptions(),
                              juce::Rectangle<int> bounds = { 0, 0, 930, 40 })
    {
        if (editor == nullptr)
            startEditor (options);

        toolbar = std::make_unique<QorsToolbar> (*editor);
        toolbar->setBounds (bounds);
        return *toolbar;
    }

    juce::Component& child (const juce::String& name)
    {
        for (auto* c : toolbar->getChildren())
            if (c->getName() == name)
                return *c;

        // A missing child fails the test, but a reference must still be returned, and the toolbar
        // itself serves as a valid one.
        ADD_FAILURE() << "no child " << name;
        return *toolbar;
    }

    // The cast to a reference throws if the named child is not a button.
    juce::Button& button (const juce::String& name) { return dynamic_cast<juce::Button&> (child (name)); }

    /** Fills bank 0 with the named presets at their slots; slots between stay empty. */
    void fillBankZero (const std::vector<std::pair<int, juce::String>>& named)
    {
        for (const auto& [slot, name] : named)
        {
            // Empty slots are appended until the wanted one exists. For { 0, "p0" }, { 2, "p2" }
            // one slot is added for p0 and two for p2, so slot 1 stays empty. Bank 0 has to exist
            // beforehand.
            while (presets->getNumPresets (0) <= slot)
                ASSERT_TRUE (presets->insertEmptyPreset (0, presets->getNumPresets (0), true));

            // An empty string means success; otherwise the returned text appears in the test's
            // failure. The stored preset also becomes the current one, so the last name in the
            // list is the one the toolbar shows.
            ASSERT_EQ (core->storePreset (*presets, 0, slot, name), juce::String());
        }
    }

    void load (int bank, int slot) { ASSERT_EQ (core->loadPreset (*presets, bank, slot), juce::String()); }
    juce::String currentName() { return core->getCurrentSetup()->getSourcePresetName(); }

    void click (const juce::String& name)
    {
        // triggerClick only posts the click, so the message loop has to run before its effect can
        // be checked.
        button (name).triggerClick();
        runMessageLoopFor (20);
    }

    zt::PresetManager* presets = nullptr;
    std::unique_ptr<QorsToolbar> toolbar;
    ScriptedResponder responder;
    // Declared after the responder it refers to, so it is destroyed first and no override is left
    // pointing to a responder that is gone.
    QorsModalResponder::ScopedOverride scopedResponder { responder };
};

TEST_F (QorsToolbarTest, LaysOutTheProductBar)
{
    makeToolbar();

    // At a height of 40 the margin is 5 and a button 30 wide. Neighbours in a group are 1 apart
    // and groups 5: the power switch ends at 35, the arrows start at 40 and 71, the menu button at
    // 102. The burger menu is placed from the right: 930 - 5 - 30 = 895. The two copy buttons
    // share one place.
    struct Place { const char* name; juce::Rectangle<int> bounds; };
    const Place places[] = {
        { "powerSwitch",              { 5, 5, 30, 30 } },
        { "loadPreviousPresetButton", { 40, 5, 30, 30 } },
        { "loadNextPresetButton",     { 71, 5, 30, 30 } },
        { "openMenuButton",           { 102, 5, 260, 30 } },
        { "saveButton",               { 363, 5, 75, 15 } },
        { "saveAsButton",             { 363, 20, 75, 15 } },
        { "presetDirtyIndicator",     { 107, 5, 10, 30 } },
        { "presetName",               { 122, 5, 210, 30 } },
        { "aButton",                  { 443, 5, 30, 30 } },
        { "abCopyButton",             { 474, 5, 30, 30 } },
        { "baCopyButton",             { 474, 5, 30, 30 } },
        { "bButton",                  { 505, 5, 30, 30 } },
        { "undoButton",               { 540, 5, 30, 30 } },
        { "redoButton",               { 571, 5, 30, 30 } },
        { "burger menu",              { 895, 5, 30, 30 } },
    };

    for (const auto& p : places)
        EXPECT_EQ (child (p.name).getBounds(), p.bounds) << p.name;

    EXPECT_TRUE (toolbar->isOpaque());
    for (const auto* name : { "powerSwitch", "loadPreviousPresetButton", "loadNextPresetButton", "openMenuButton",
                              "abCopyButton", "baCopyButton", "undoButton", "redoButton", "burger menu" })
        EXPECT_EQ (button (name).getButtonText(), juce::String()) << name << " shows its icon only";

    EXPECT_EQ (button ("aButton").getButtonText(), "A");
    EXPECT_EQ (button ("bButton").getButtonText(), "B");
    EXPECT_EQ (button ("saveButton").getButtonText(), "SAVE");
    EXPECT_EQ (button ("saveAsButton").getButtonText(), "SAVE AS");

    // Both start as true, so the check passes only if the call really wrote false into them.
    bool clicksOnLabel = true, clicksOnItsChildren = true;
    child ("presetName").getInterceptsMouseClicks (clicksOnLabel, clicksOnItsChildren);
    EXPECT_FALSE (clicksOnLabel || clicksOnItsChildren) << "clicks on the name reach the menu button";
}

TEST_F (QorsToolbarTest, LayoutFollowsHeightAndOptions)
{
    // 30 px high: c = 3, d = 24, each save button 12 high.
    makeToolbar (productOptions(), { 0, 0, 930, 30 });
    EXPECT_EQ (child ("powerSwitch").getBounds(), juce::Rectangle<int> (3, 3, 24, 24));
    // The x position is set to 0 on the left side because only the height is of interest: 30 - 2 *
    // 3 = 24 is split into two buttons of 12, at y 3 and 15.
    EXPECT_EQ (child ("saveButton").getBounds().withX (0), juce::Rectangle<int> (0, 3, 75, 12));
    EXPECT_EQ (child ("saveAsButton").getBounds().withX (0), juce::Rectangle<int> (0, 15, 75, 12));
    EXPECT_EQ (child ("burger menu").getBounds(), juce::Rectangle<int> (903, 3, 24, 24));

    // makeToolbar ignores new options while an editor exists, so both are released, the toolbar
    // first because it uses the editor.
    toolbar.reset();
    editor.reset();
    auto options = productOptions (true);
    options.undoRedoAtRight = true;
    makeToolbar (options);
    // The burger menu starts at 895, so with a gap of 5 the redo button ends at 890 and starts at
    // 860. Undo ends 1 pixel before it, at 859.
    EXPECT_EQ (child ("redoButton").getBounds(), juce::Rectangle<int> (860, 5, 30, 30)) << "right edge at the burger's x - c";
    EXPECT_EQ (child ("undoButton").getBounds(), juce::Rectangle<int> (829, 5, 30, 30));
    EXPECT_FALSE (child ("saveAsButton").isVisible()) << "no SAVE AS in banks mode";
    // Without SAVE AS below it, SAVE takes the full height of 30 instead of 15.
    EXPECT_EQ (child ("saveButton").getBounds(), juce::Rectangle<int> (363, 5, 75, 30));
}

TEST_F (QorsToolbarTest, MakesTheBankPresetsInADatabaseWithoutBanks)
{
    // Confirms the starting point: the bank found afterwards was added by making the toolbar and
    // was not there before.
    ASSERT_EQ (presets->getNumBanks(), 0);
    makeToolbar();
    ASSERT_EQ (presets->getNumBanks(), 1);
    EXPECT_EQ (presets->getBankName (0), "Presets");

    toolbar.reset();
    makeToolbar();
    EXPECT_EQ (presets->getNumBanks(), 1) << "a database with a bank gets none";
}

// Another program holds the user database while the program starts: the
// toolbar and its preset menu come up without presets, and show the
// database's own once the lock is gone and the retry has opened it.
TEST_F (QorsToolbarTest, ADatabaseLockedAtTheStartShowsItsPresetsOnceFree)
{
    QS_REQUIRE_DISPLAY();

    struct Case
    {
        const char* what;
        std::vector<std::pair<int, juce::String>> presetsHeld;
        const char* menuPresets;
    };

    const Case cases[] = {
        { "a database with presets", { { 0, "Lead" }, { 1, "Bass" } }, "Bass|Lead" },
        { "a database without banks", {}, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Released from the user to the used: toolbar, editor, core. Only then is the database
        // file deleted, so each row starts with a new one.
        toolbar.reset();
        editor.reset();
        core.reset();
        folders.userFolder().getChildFile ("presets.db").deleteFile();

        // What the last session left in the database.
        core = createStandaloneCore();
        ASSERT_NE (core, nullptr);
        presets = zt::PluginResources::getInstance()->getUserPresetManager();

        if (! c.presetsHeld.empty())
        {
            // The bank is inserted by hand because no toolbar exists at this point to make one.
            // The row without presets skips this and leaves a database with no bank at all.
            ASSERT_TRUE (presets->insertBank (0, "Mine", {}, false));

            for (const auto& [slot, name] : c.presetsHeld)
            {
                ASSERT_TRUE (presets->insertEmptyPreset (0, slot, false));
                ASSERT_EQ (core->storePreset (*presets, 0, slot, name), juce::String());
            }
        }

        // Ends the first session before the lock is taken, so the outside connection does not
        // compete with the program's own.
        core.reset();

        sqlite3* holder = nullptr;
        ASSERT_EQ (sqlite3_open (folders.userFolder().getChildFile ("presets.db").getFullPathName().toRawUTF8(), &holder), SQLITE_OK);
        // BEGIN EXCLUSIVE takes the lock immediately, not at the first write, and holds it until
        // the ROLLBACK below. The core created next therefore finds the database in use.
        ASSERT_EQ (sqlite3_exec (holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

        core = createStandaloneCore();
        ASSERT_NE (core, nullptr);
        presets = zt::PluginResources::getInstance()->getUserPresetManager();
        ASSERT_FALSE (presets->isOpen());
        makeToolbar();
        // The toolbar has to cope with a closed database: it is made all the same, and its map is
        // simply empty.
        EXPECT_TRUE (toolbar->getPresetIndexMap().isEmpty());

        // The start-up message says the database is in use; it is read and closed.
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        runMessageLoopFor (20);

        sqlite3_exec (holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close (holder);

        // Nothing in the test opens the database; the program's own retry has to do it. Three
        // retry periods leave room for an attempt that just missed the release of the lock.
        ASSERT_TRUE (runMessageLoopUntil ([this] { return presets->isOpen(); },
                                          3 * zt::PluginResources::userDatabaseRetryMilliseconds));

        // The presets follow the menu's second separator.
        juce::StringArray listed;
        // The first separator ends the commands and the second ends the Initial Preset section, so
        // the presets are the items met while the count is 2.
        int separators = 0;
        toolbar->popupPresetMenu_();

        for (juce::PopupMenu::MenuItemIterator it (responder.shownMenu); it.next();)
        {
            if (it.getItem().isSeparator)
                ++separators;
            else if (separators == 2)
                listed.add (it.getItem().text);
        }

        EXPECT_EQ (listed.joinIntoString ("|"), c.menuPresets);
        EXPECT_EQ (presets->getNumBanks(), 1) << "the toolbar's bank, and no other";
        // The bank that a toolbar adds to an empty database has to appear after the late opening
        // too, while a database that already has "Mine" must not get a second one.
        EXPECT_EQ (presets->getBankName (0), c.presetsHeld.empty() ? "Presets" : "Mine");

        if (! c.presetsHeld.empty())
        {
            // "Lead" is in slot 0 but last by name, so the next preset wraps around to "Bass".
            load (0, 0);
            click ("loadNextPresetButton");
            EXPECT_EQ (currentName(), "Bass") << "the arrows step through the database's presets";
        }
    }
}

TEST_F (QorsToolbarTest, StepsThroughFilledSlotsInNameOrder)
{
    makeToolbar();
    // Slots 3 and 7 differ only in case; 4 to 6 stay empty.
    fillBankZero ({ { 0, "b" }, { 1, "A" }, { 2, "c" }, { 3, "Drums" }, { 7, "drums" } });

    // By name the order is A (slot 1), b (0), c (2), Drums (3), drums (7). Next from slot 2 gives
    // Drums, next from slot 7 wraps to A, and previous from slot 1 wraps to drums. Names that
    // differ only in case remain two separate steps.
    struct Step { int fromSlot; const char* button; const char* expected; };
    const Step steps[] = {
        { 2, "loadNextPresetButton",     "Drums" },
        { 2, "loadPreviousPresetButton", "b" },
        { 0, "loadPreviousPresetButton", "A" },
        { 3, "loadNextPresetButton",     "drums" },
        { 7, "loadNextPresetButton",     "A" },
        { 7, "loadPreviousPresetButton", "Drums" },
        { 1, "loadPreviousPresetButton", "drums" },
    };

    for (const auto& s : steps)
    {
        load (0, s.fromSlot);
        click (s.button);
        EXPECT_EQ (currentName(), s.expected) << "from slot " << s.fromSlot << " with " << s.button;
    }

    // A state that came from no preset in the map: next is the first, previous the last.
    ASSERT_EQ (core->loadStateFromFile (core->getInitialFile(), QorsCore::initialPresetName, {}), juce::String());
    click ("loadNextPresetButton");
    EXPECT_EQ (currentName(), "A");
    // The click before made "A" current, so the state without a preset has to be loaded again
    // before the other direction is tried.
    ASSERT_EQ (core->loadStateFromFile (core->getInitialFile(), QorsCore::initialPresetName, {}), juce::String());
    click ("loadPreviousPresetButton");
    EXPECT_EQ (currentName(), "drums");
}

TEST_F (QorsToolbarTest, TheMapFollowsTheDatabase)
{
    makeToolbar();
    fillBankZero ({ { 0, "b" }, { 1, "A" } });
    EXPECT_EQ (toolbar->getPresetIndexMap().getEntries().size(), 2u);

    // "0 first" sorts before "A", so the entry must move to the front as well as change its name.
    // The toolbar is not told about it by the test.
    ASSERT_TRUE (presets->renamePreset (0, 0, "0 first", true));
    EXPECT_EQ (toolbar->getPresetIndexMap().getEntries().front().name, "0 first");

    // Swaps the two presets: "A" is now in slot 0 and "0 first" in slot 1. A map that kept the old
    // slots would load the wrong preset on the next step.
    ASSERT_TRUE (presets->movePreset (0, 0, 1, true));
    load (0, 0);
    EXPECT_EQ (currentName(), "A");
    click ("loadPreviousPresetButton");
    EXPECT_EQ (currentName(), "0 first") << "stepping after a move loads the moved preset";

    // Clears the slot of the current preset. Stepping then has no entry to start from and takes
    // the first one left, "A".
    ASSERT_TRUE (presets->clearPreset (0, 1, true));
    click ("loadNextPresetButton");
    EXPECT_EQ (currentName(), "A") << "a cleared slot leaves the map";
}

TEST_F (QorsToolbarTest, AsksBeforeLosingUnsavedChanges)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    fillBankZero ({ { 0, "one" }, { 1, "two" } });
    load (0, 0);

    core->setDirty (true, true);
    responder.alertAnswer = 0;
    click ("loadNextPresetButton");
    EXPECT_EQ (responder.alertTitles, juce::StringArray ("Unsaved changes"));
    EXPECT_EQ (currentName(), "one") << "No keeps everything";
    EXPECT_TRUE (core->isDirty());

    // The flag is still set after No, so the second click asks again; this time Yes loads "two",
    // which leaves a clean state.
    responder.alertAnswer = 1;
    click ("loadNextPresetButton");
    EXPECT_EQ (currentName(), "two");
    EXPECT_FALSE (core->isDirty());

    preferences().set (zt::PluginResources::confirmLosingChangesId, false, -1, true);
    core->setDirty (true, true);
    click ("loadNextPresetButton");
    EXPECT_EQ (currentName(), "one") << "without the preference no question is asked";
    // One question for each of the first two clicks; the third click, made with the preference
    // off, added none.
    EXPECT_EQ (responder.alertTitles.size(), 2);
}

TEST_F (QorsToolbarTest, AToolbarDeletedDuringTheQuestionLoadsNothing)
{
    QS_REQUIRE_DISPLAY();

    makeToolbar();
    fillBankZero ({ { 0, "one" }, { 1, "two" } });
    load (0, 0);
    core->setDirty (true, true);

    responder.alertAnswer = 1;
    // The toolbar goes away while its question is open. The answer is Yes, so code that went on
    // regardless would load "two", and "one" as current name shows that it stopped.
    responder.duringAlert = [this] { toolbar.reset(); };
    button ("loadNextPresetButton").triggerClick();
    runMessageLoopFor (20);

    EXPECT_EQ (toolbar, nullptr);
    EXPECT_EQ (currentName(), "one") << "the answer of a question whose toolbar went is dropped";
}

TEST_F (QorsToolbarTest, BanksModeStepsAcrossBanksSkippingEmptySlots)
{
    makeToolbar (productOptions (true));
    ASSERT_TRUE (presets->insertBank (1, "Second", {}, true));
    fillBankZero ({ { 0, "p0" }, { 2, "p2" } });
    ASSERT_TRUE (presets->insertEmptyPreset (1, 0, true));
    ASSERT_EQ (core->storePreset (*presets, 1, 0, "q0"), juce::String());

    // The walk runs through both banks as one ring: p2 is the last filled slot of bank 0, so next
    // goes to q0 in bank 1, then wraps to p0, and previous from there returns to q0.
    load (0, 2);
    click ("loadNextPresetButton");
    EXPECT_EQ (currentName(), "q0");
    click ("loadNextPresetButton");
    EXPECT_EQ (currentName(), "p0") << "wraps to the first bank";
    click ("loadPreviousPresetButton");
    EXPECT_EQ (currentName(), "q0");

    // This differs from the simple mode, where a state without a preset steps to the first or last
    // entry. In banks mode the click does nothing.
    ASSERT_EQ (core->loadStateFromFile (core->getInitialFile(), QorsCore::initialPresetName, {}), juce::String());
    click ("loadNextPresetButton");
    EXPECT_EQ (currentName(), QorsCore::initialPresetName) << "without a source preset id nothing is stepped";
}

TEST_F (QorsToolbarTest, PowerNameAndDirtyDotFollowTheCore)
{
    makeToolbar();
    auto& power = button ("powerSwitch");
    const zt::ParameterAddress powerAddress (0, "power");

    // Changed through the core and not by a click, to show that the switch follows the parameter.
    // The click afterwards tests the opposite direction.
    core->setParameterBool (powerAddress, false, true, nullptr);
    EXPECT_FALSE (power.getToggleState());
    click ("powerSwitch");
    EXPECT_TRUE (core->getCurrentSetup()->getParameterNormalised (powerAddress) > 0.5f) << "the switch sets the parameter";

    // Storing makes "Soft" the current preset with a clean state, so the label changes and the
    // dirty dot stays hidden until the flag is set below.
    fillBankZero ({ { 0, "Soft" } });
    auto& name = dynamic_cast<juce::Label&> (child ("presetName"));
    EXPECT_EQ (name.getText(), "Soft") << "no bank name in the simple mode";
    EXPECT_FALSE (child ("presetDirtyIndicator").isVisible());

    core->setDirty (true, true);
    EXPECT_TRUE (child ("presetDirtyIndicator").isVisible());
}

TEST_F (QorsToolbarTest, BanksModeNamesTheBank)
{
    makeToolbar (productOptions (true));
    fillBankZero ({ { 0, "Soft" } });
    // "Presets" is the name of the bank that making the toolbar added; in banks mode it stands
    // before the preset name.
    EXPECT_EQ (dynamic_cast<juce::Label&> (child ("presetName")).getText(), "Presets - Soft");
}

TEST_F (QorsToolbarTest, CompareButtonsStartOnA)
{
    makeToolbar();
    EXPECT_TRUE (button ("aButton").getToggleState());
    EXPECT_FALSE (button ("bButton").getToggleState());
    // The copy buttons lie on top of each other, so just the one that copies from the active slot
    // may be visible. Choosing B swaps them.
    EXPECT_TRUE (child ("abCopyButton").isVisible());
    EXPECT_FALSE (child ("baCopyButton").isVisible());

    click ("bButton");
    EXPECT_FALSE (core->isCompareSlotA());
    EXPECT_TRUE (child ("baCopyButton").isVisible());
}
} // namespace
