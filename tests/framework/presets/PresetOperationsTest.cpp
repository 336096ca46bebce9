// Bank and preset operations: what the lists hold afterwards, which action
// message is broadcast and which listener call is made.

#include "tests/framework/presets/PresetTestSupport.h"

#include <functional>

namespace
{

using namespace presets_test;
using zt::PresetManager;

// Banks A (p0 to p3), B and C, free slots.
void fillFreeSlotDatabase (PresetManager& manager, const juce::MemoryBlock& blob)
{
    // Index -1 appends, so the banks end up as A at 0, B at 1 and C at 2, the indexes the cases
    // below rely on. A failing ASSERT leaves only this helper, not its caller. In SetUp that still
    // keeps the test body from running, but the table test would carry on with its row.
    for (auto* name : { "A", "B", "C" })
        ASSERT_TRUE (manager.insertBank (-1, name, {}, false));

    // Slot i equals the number of presets already there, so each insert lands at the end. Flag 0
    // keeps the descriptions at plain "p0" to "p3". All four share one blob, so a test that
    // follows content has to give one preset a different blob first.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE (manager.insertPreset (0, i, "p" + juce::String (i), 0, &blob, true, false));
}

// Gives each test its own file with the A, B, C content and a manager that is open for writing.
// The setup does not notify, so a test that listens sees just its own changes.
struct FreeSlotDatabase : public ::testing::Test
{
    void SetUp() override
    {
        // The file has to be created before it can be opened. The first argument of open asks for
        // write access and the second for notification: with false as the first argument, changes
        // are refused.
        ASSERT_TRUE (PresetManager::createDatabase (file));
        ASSERT_TRUE (manager.open (true, false));
        fillFreeSlotDatabase (manager, blob);
    }

    // The order of these members matters. The file path comes from temp and the manager takes the
    // file, and destruction runs backwards, so the manager closes its database before the folder
    // object goes away.
    TemporaryFolder temp;
    juce::File file { temp.getChildFile ("presets.db") };
    PresetManager manager { productName, 0, file };
    juce::MemoryBlock blob { stateBlob ("x") };
};

// One row of the table: an operation on a freshly filled database and what must be seen
// afterwards. The list strings are in the form of describeBanks and describePresets. An empty
// message or listenerCall means that nothing may be sent.
struct OperationCase
{
    const char* what;
    std::function<bool (PresetManager&, const juce::MemoryBlock&)> operation;
    // The return value does not say whether something changed. Renaming to the current name
    // returns true and sends nothing, while moving an item onto itself returns false.
    bool result;
    const char* banks;
    const char* presetsOfBankA;     // empty when A is gone
    // The message and the listener call carry the same indexes, so "pm_bm;0;2" goes with
    // "bankMoved 0 2".
    const char* message;
    const char* listenerCall;
};

TEST (PresetOperations, ChangeTheListsAndNotify)
{
    // A move target is the index after the item has been taken out. moveBank (0, 2) lifts A from
    // A,B,C, leaving B,C, and puts it at 2, giving B,C,A. movePreset (0, 3, 1) gives p0,p3,p1,p2.
    // Messages report the index really used: inserting a bank at 10 is clamped to 3 and announced
    // as 3, and a preset inserted at -1 is announced as slot 4.
    const OperationCase cases[] =
    {
        { "insert bank at the end", [] (auto& m, auto&) { return m.insertBank (-1, "D", {}, true); }, true, "A,B,C,D", "p0,p1,p2,p3", "pm_bi;3", "bankInserted 3" },
        { "insert bank clamped", [] (auto& m, auto&) { return m.insertBank (10, "D", {}, true); }, true, "A,B,C,D", "p0,p1,p2,p3", "pm_bi;3", "bankInserted 3" },
        { "insert bank first", [] (auto& m, auto&) { return m.insertBank (0, "D", {}, true); }, true, "D,A,B,C", "p0,p1,p2,p3", "pm_bi;0", "bankInserted 0" },
        { "delete bank", [] (auto& m, auto&) { return m.deleteBank (1, true); }, true, "A,C", "p0,p1,p2,p3", "pm_bd;1", "bankDeleted 1" },
        { "delete first bank", [] (auto& m, auto&) { return m.deleteBank (0, true); }, true, "B,C", "", "pm_bd;0", "bankDeleted 0" },
        { "move bank right", [] (auto& m, auto&) { return m.moveBank (0, 2, true); }, true, "B,C,A", "p0,p1,p2,p3", "pm_bm;0;2", "bankMoved 0 2" },
        { "move bank left", [] (auto& m, auto&) { return m.moveBank (2, 0, true); }, true, "C,A,B", "p0,p1,p2,p3", "pm_bm;2;0", "bankMoved 2 0" },
        { "move bank onto itself", [] (auto& m, auto&) { return m.moveBank (1, 1, true); }, false, "A,B,C", "p0,p1,p2,p3", "", "" },
        { "rename bank", [] (auto& m, auto&) { return m.renameBank (1, "Bee", true); }, true, "A,Bee,C", "p0,p1,p2,p3", "pm_bh;1", "bankChanged 1" },
        { "rename bank to its name", [] (auto& m, auto&) { return m.renameBank (1, "B", true); }, true, "A,B,C", "p0,p1,p2,p3", "", "" },
        { "insert empty preset", [] (auto& m, auto&) { return m.insertEmptyPreset (0, 1, true); }, true, "A,B,C", "p0,-,p1,p2,p3", "pm_pi;0;1", "presetInserted 0 1" },
        { "insert empty preset at the end", [] (auto& m, auto&) { return m.insertEmptyPreset (0, -1, true); }, true, "A,B,C", "p0,p1,p2,p3,-", "pm_pi;0;4", "presetInserted 0 4" },
        { "insert preset", [] (auto& m, auto& b) { return m.insertPreset (0, 2, "n", 3, &b, true, true); }, true, "A,B,C", "p0,p1,n:3,p2,p3", "pm_pi;0;2", "presetInserted 0 2" },
        { "delete preset", [] (auto& m, auto&) { return m.deletePreset (0, 1, true, true); }, true, "A,B,C", "p0,p2,p3", "pm_pd;0;1", "presetDeleted 0 1" },
        { "remove last preset", [] (auto& m, auto&) { return m.removePreset (0, 3, true); }, true, "A,B,C", "p0,p1,p2", "pm_pd;0;3", "presetDeleted 0 3" },
        { "clear preset", [] (auto& m, auto&) { return m.clearPreset (0, 2, true); }, true, "A,B,C", "p0,p1,-,p3", "pm_ph;0;2", "presetChanged 0 2" },
        { "move preset left", [] (auto& m, auto&) { return m.movePreset (0, 3, 1, true); }, true, "A,B,C", "p0,p3,p1,p2", "pm_pm;0;3;1", "presetMoved 0 3 1" },
        { "move preset right", [] (auto& m, auto&) { return m.movePreset (0, 0, 3, true); }, true, "A,B,C", "p1,p2,p3,p0", "pm_pm;0;0;3", "presetMoved 0 0 3" },
        { "move preset onto itself", [] (auto& m, auto&) { return m.movePreset (0, 2, 2, true); }, false, "A,B,C", "p0,p1,p2,p3", "", "" },
        { "set flag", [] (auto& m, auto&) { return m.setPresetFlag (0, 0, 5, true); }, true, "A,B,C", "p0:5,p1,p2,p3", "pm_ph;0;0", "presetChanged 0 0" },
        { "set the same flag", [] (auto& m, auto&) { return m.setPresetFlag (0, 0, 0, true); }, true, "A,B,C", "p0,p1,p2,p3", "", "" },
        { "rename preset", [] (auto& m, auto&) { return m.renamePreset (0, 0, "x", true); }, true, "A,B,C", "x,p1,p2,p3", "pm_ph;0;0", "presetChanged 0 0" },
        { "rename preset to its name", [] (auto& m, auto&) { return m.renamePreset (0, 0, "p0", true); }, true, "A,B,C", "p0,p1,p2,p3", "", "" },
        { "set content", [] (auto& m, auto& b) { return m.setPresetContent (0, 1, b, true); }, true, "A,B,C", "p0,p1,p2,p3", "pm_ph;0;1", "presetChanged 0 1" },
        { "replace preset", [] (auto& m, auto& b) { return m.replacePreset (0, 1, "r", 7, &b, true, true); }, true, "A,B,C", "p0,r:7,p2,p3", "pm_ph;0;1", "presetChanged 0 1" },
        { "replace preset by nothing", [] (auto& m, auto&) { return m.replacePreset (0, 1, "r", 7, nullptr, true, true); }, true, "A,B,C", "p0,-,p2,p3", "pm_ph;0;1", "presetChanged 0 1" },
        { "without notify", [] (auto& m, auto&) { return m.deleteBank (2, false); }, true, "A,B", "p0,p1,p2,p3", "", "" },
        { "bank outside the list", [] (auto& m, auto&) { return m.renameBank (3, "x", true); }, false, "A,B,C", "p0,p1,p2,p3", "", "" },
        { "slot outside the list", [] (auto& m, auto&) { return m.renamePreset (0, 4, "x", true); }, false, "A,B,C", "p0,p1,p2,p3", "", "" },
    };

    // Each row builds its own database, so rows don't depend on each other and can be added or
    // reordered freely. A failing EXPECT lets the loop go on, while a failing ASSERT in the loop
    // body ends the whole test.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryFolder temp;
        const auto file = temp.getChildFile ("presets.db");
        ASSERT_TRUE (PresetManager::createDatabase (file));
        PresetManager manager (productName, 0, file);
        ASSERT_TRUE (manager.open (true, false));
        fillFreeSlotDatabase (manager, stateBlob ("x"));

        // Attached after the database is filled, so what is recorded comes from the operation
        // alone.
        ActionMessages messages (manager);
        RecordingListener listener;
        manager.addListener (&listener);

        // The marker "new" differs from the "x" the presets were filled with, so the content
        // operations really write different bytes.
        EXPECT_EQ (c.operation (manager, stateBlob ("new")), c.result);
        EXPECT_EQ (describeBanks (manager), c.banks);

        // Bank A is looked up by name because the operation may have shifted it: after moveBank
        // (0, 2) it sits at index 2. When A was deleted, indexOf gives -1 and the empty string is
        // compared instead.
        const auto bankA = juce::StringArray::fromTokens (juce::String (describeBanks (manager)), ",", {}).indexOf ("A");
        EXPECT_EQ (bankA >= 0 ? describePresets (manager, bankA) : std::string(), c.presetsOfBankA);

        // Action messages arrive through the message loop, so take() runs the loop until they are
        // in. Listener calls are made directly and need no waiting.
        EXPECT_EQ (messages.take(), c.message);
        EXPECT_EQ (listener.take(), c.listenerCall);
        // The manager keeps a plain pointer, and its destructor still calls listeners when it
        // closes the database. The listener is declared after the manager and so dies first, which
        // is why it has to be removed here.
        manager.removeListener (&listener);

        // What the caches show is what the file holds.
        PresetManager reread (productName, 0, file);
        // Opened without write access while the first manager still holds the file, so a change
        // has to have reached the file to be seen here.
        ASSERT_TRUE (reread.open (false, false));
        EXPECT_EQ (describeBanks (reread), describeBanks (manager));

        // Covers the banks other than A too, for which the table has no expected presets. Their
        // slots are compared only between the two managers.
        for (int b = 0; b < manager.getNumBanks(); ++b)
            EXPECT_EQ (describePresets (reread, b), describePresets (manager, b));
    }
}

TEST_F (FreeSlotDatabase, ContentFollowsItsPresetThroughChanges)
{
    const auto other = stateBlob ("other");
    // Slot 2 is p2. Moving it to 0 gives p2,p0,p1,p3, and deleting slot 1 then removes p0, leaving
    // p2,p1,p3. The marker read from slot 0 must therefore be "other" and not the "x" of its
    // neighbours.
    ASSERT_TRUE (manager.setPresetContent (0, 2, other, false));
    ASSERT_TRUE (manager.movePreset (0, 2, 0, false));
    ASSERT_TRUE (manager.deletePreset (0, 1, true, false));

    juce::MemoryBlock read;
    ASSERT_TRUE (manager.getPresetContent (0, 0, read));
    EXPECT_EQ (blobMarker (read), "other");
    EXPECT_EQ (describePresets (manager, 0), "p2,p1,p3");

    // Deleting and clearing take their content rows with them.
    ASSERT_TRUE (manager.clearPreset (0, 0, false));
    // Clearing took the content of p2, and deleting the bank takes p1 and p3 with theirs. B and C
    // have no slots, so both tables must now be empty. The counts are read over a separate
    // connection, not from the manager's lists.
    ASSERT_TRUE (manager.deleteBank (0, false));
    EXPECT_EQ (joined (sql (file, "SELECT COUNT(1) FROM presetcontents")), "0");
    EXPECT_EQ (joined (sql (file, "SELECT COUNT(1) FROM presets")), "0");
}

TEST_F (FreeSlotDatabase, FindsPresetsByIdAndReportsEmptiness)
{
    const auto id = manager.getPresetId (0, 2);
    ASSERT_GT (id, 0);

    int bank = -1, slot = -1;
    ASSERT_TRUE (manager.findPresetById (id, bank, slot));
    EXPECT_EQ (bank, 0);
    EXPECT_EQ (slot, 2);
    // The fixture inserts only four presets, so an id 1000 higher belongs to none of them.
    EXPECT_FALSE (manager.findPresetById (id + 1000, bank, slot));

    // Without slots, bank B is empty when the second argument is false but not when it is true.
    // One empty slot is enough to make it non-empty in a free slot database. In a fixed slot
    // database, a bank holding nothing but empty slots still counts as empty.
    EXPECT_FALSE (manager.isBankEmpty (0, false));
    EXPECT_TRUE (manager.isBankEmpty (1, false));
    EXPECT_FALSE (manager.isBankEmpty (1, true));
    EXPECT_TRUE (manager.insertEmptyPreset (1, 0, false));
    EXPECT_FALSE (manager.isBankEmpty (1, false));
}

TEST_F (FreeSlotDatabase, ChangesAreRefusedWhenReadOnlyOrClosed)
{
    // Closes the writable manager, so the read-only one below is the only manager with the file
    // open.
    manager.close();

    PresetManager readOnly (productName, 0, file);
    ASSERT_TRUE (readOnly.open (false, false));
    // Constructed but not opened. Queries must then answer with neutral values (0, -1, an empty
    // name, null) instead of failing.
    PresetManager closed (productName, 0, file);

    EXPECT_EQ (closed.getNumBanks(), 0);
    EXPECT_TRUE (closed.isBankEmpty (0, false));
    EXPECT_EQ (closed.getPresetId (0, 0), -1);
    EXPECT_EQ (closed.getBankName (0), "");
    EXPECT_EQ (closed.getBankVersionCode (0), -1);
    EXPECT_EQ (closed.getUserVersion(), -1);
    EXPECT_EQ (closed.exportBankXml (1, false), nullptr);

    // The indexes name banks and slots that the file does have, and the new names and flags differ
    // from the stored ones. The read-only manager therefore has no other reason to refuse than its
    // missing write access.
    for (auto* m : { &readOnly, &closed })
    {
        ActionMessages messages (*m);
        EXPECT_FALSE (m->insertBank (0, "x", {}, true));
        EXPECT_FALSE (m->deleteBank (0, true));
        EXPECT_FALSE (m->moveBank (0, 1, true));
        EXPECT_FALSE (m->renameBank (0, "x", true));
        EXPECT_FALSE (m->insertEmptyPreset (0, 0, true));
        EXPECT_FALSE (m->insertPreset (0, 0, "x", 0, &blob, true, true));
        EXPECT_FALSE (m->replacePreset (0, 0, "x", 0, &blob, true, true));
        EXPECT_FALSE (m->deletePreset (0, 0, true, true));
        EXPECT_FALSE (m->clearPreset (0, 0, true));
        EXPECT_FALSE (m->movePreset (0, 0, 1, true));
        EXPECT_FALSE (m->setPresetFlag (0, 0, 1, true));
        EXPECT_FALSE (m->setPresetContent (0, 0, blob, true));
        EXPECT_FALSE (m->renamePreset (0, 0, "x", true));
        // The document is built for the right product, so the import is not turned down because of
        // its content.
        EXPECT_FALSE (m->importPreset (true, 0, 0, PresetManager::createPresetXml ({ "x", 0, blob, productName, true }, false), {}, true));
        EXPECT_EQ (messages.take(), "");
    }

    EXPECT_EQ (describeBanks (readOnly), "A,B,C");
    EXPECT_EQ (describePresets (readOnly, 0), "p0,p1,p2,p3");
}

//==============================================================================
TEST (FixedSlotDatabase, KeepsEveryBankAtItsSlotCount)
{
    TemporaryFolder temp;
    const auto file = temp.getChildFile ("fixed.db");
    ASSERT_TRUE (PresetManager::createDatabase (file));
    // The second constructor argument is the slot count of each bank. With 0, as in the other
    // tests, banks grow and shrink freely.
    PresetManager manager (productName, 4, file);
    ASSERT_TRUE (manager.open (true, false));
    ActionMessages messages (manager);

    // The four empty slots come with the bank and are not announced one by one: a single "pm_bi;0"
    // is sent.
    ASSERT_TRUE (manager.insertBank (0, "Bank", {}, true));
    EXPECT_EQ (describePresets (manager, 0), "-,-,-,-");
    EXPECT_TRUE (manager.isBankEmpty (0, false));
    EXPECT_EQ (messages.take(), "pm_bi;0");

    const auto blob = stateBlob ("s");
    const PresetManager::PresetDocument document { "doc", 2, blob, productName, true };

    // Inserting and removing would change the slot count, so both are refused, as is writePreset
    // in insert mode (first argument true). The empty slot 1 takes neither a name nor a flag.
    // Clearing it succeeds because it is already empty, but sends nothing.
    EXPECT_FALSE (manager.insertEmptyPreset (0, 0, true));
    EXPECT_FALSE (manager.removePreset (0, 0, true));
    EXPECT_FALSE (manager.writePreset (true, 0, 1, document, true));
    EXPECT_FALSE (manager.renamePreset (0, 1, "x", true));
    EXPECT_FALSE (manager.setPresetFlag (0, 1, 1, true));
    EXPECT_TRUE (manager.clearPreset (0, 1, true));
    EXPECT_EQ (messages.take(), "");

    // With false, writePreset replaces the slot in place, so it is announced as a changed preset
    // and not as an inserted one.
    ASSERT_TRUE (manager.writePreset (false, 0, 1, document, true));
    EXPECT_EQ (describePresets (manager, 0), "-,doc:2,-,-");
    EXPECT_FALSE (manager.isBankEmpty (0, false));
    EXPECT_EQ (messages.take(), "pm_ph;0;1");

    ASSERT_TRUE (manager.clearPreset (0, 1, true));
    EXPECT_EQ (describePresets (manager, 0), "-,-,-,-");
    EXPECT_EQ (messages.take(), "pm_ph;0;1");
}

//==============================================================================
TEST (PresetListeners, AreCalledLastFirstAfterTheMessageAndMayRemoveThemselves)
{
    TemporaryFolder temp;
    const auto file = temp.getChildFile ("presets.db");
    ASSERT_TRUE (PresetManager::createDatabase (file));
    PresetManager manager (productName, 0, file);

    std::vector<std::string> order;
    ActionMessages messages (manager);

    // Records its name before running onCall, so a listener that removes itself during the call
    // still shows up in the order. The vector is shared by reference and has to outlive the
    // listeners.
    struct Named : public PresetManager::Listener
    {
        Named (std::string n, std::vector<std::string>& o) : name (std::move (n)), order (o) {}

        void bankInserted (PresetManager* m, int) override
        {
            order.push_back (name);

            if (onCall)
                onCall (*m);
        }

        std::string name;
        std::vector<std::string>& order;
        std::function<void (PresetManager&)> onCall;
    };

    Named first ("first", order), second ("second", order), third ("third", order), fourth ("fourth", order);
    manager.addListener (&first);
    manager.addListener (&second);
    // Added twice on purpose. The single removeListener made by third must be enough to keep
    // second from being called.
    manager.addListener (&second);
    manager.addListener (&third);
    manager.addListener (&fourth);

    // fourth removes itself, third removes first (not yet called) and second (next in line).
    fourth.onCall = [&] (PresetManager& m) { m.removeListener (&fourth); };
    third.onCall = [&] (PresetManager& m) { m.removeListener (&first); m.removeListener (&second); };

    ASSERT_TRUE (manager.open (true, false));
    ASSERT_TRUE (manager.insertBank (0, "x", {}, true));
    // Calls run from the last added to the first. Removing fourth during its own call must not
    // skip third, and first and second, removed by third before their turn, must not be called any
    // more.
    EXPECT_EQ (order, (std::vector<std::string> { "fourth", "third" }));

    order.clear();
    third.onCall = nullptr;
    // The list is now third, first, so the re-added listener is called before third.
    manager.addListener (&first);
    ASSERT_TRUE (manager.insertBank (0, "y", {}, true));
    EXPECT_EQ (order, (std::vector<std::string> { "first", "third" }));
    EXPECT_EQ (messages.take(), "pm_bi;0 pm_bi;0");

    // These two are still registered and are destroyed before the manager, whose destructor calls
    // the listeners left in its list.
    manager.removeListener (&first);
    manager.removeListener (&third);
}

TEST (PresetListeners, HearOpenAndCloseOnce)
{
    TemporaryFolder temp;
    const auto file = temp.getChildFile ("presets.db");
    ASSERT_TRUE (PresetManager::createDatabase (file));
    // Declared outside the block so that it outlives the manager and can record the close made by
    // the destructor.
    RecordingListener listener;

    {
        PresetManager manager (productName, 0, file);
        ActionMessages messages (manager);
        manager.addListener (&listener);

        ASSERT_TRUE (manager.open (true, true));
        manager.close();
        // Closing a closed database does nothing, so only one "pm_dc" arrives.
        manager.close();
        EXPECT_EQ (messages.take(), "pm_do pm_dc");

        // Opened without notification, so the list below holds only the first open and its close.
        // Closing has no such switch and is reported even for this quiet open.
        ASSERT_TRUE (manager.open (false, false));
        EXPECT_EQ (listener.take(), "databaseOpened, databaseClosed");
    }

    // The destructor closes the open database.
    EXPECT_EQ (listener.take(), "databaseClosed");
}

TEST (PresetListeners, HearChangedAllowConditions)
{
    // Refuses exactly the condition "locked". The empty condition of the first bank differs from
    // it and passes.
    struct RefuseLocked : public PresetManager::AllowConditionEvaluator
    {
        bool isAllowed (const juce::String& condition) override  { return condition != "locked"; }
    };

    TemporaryFolder temp;
    const auto file = temp.getChildFile ("presets.db");
    ASSERT_TRUE (PresetManager::createDatabase (file));
    PresetManager manager (productName, 0, file);
    ASSERT_TRUE (manager.open (true, false));
    ASSERT_TRUE (manager.insertBank (0, "Open", {}, false));
    ASSERT_TRUE (manager.insertBank (1, "Locked", "locked", false));

    RecordingListener listener;
    manager.addListener (&listener);
    manager.setAllowConditionEvaluator (std::make_unique<RefuseLocked>());
    // The first evaluation turns the second bank from allowed to refused and reports a change. The
    // second finds the same results, returns false and makes no listener call, so just one is
    // recorded.
    EXPECT_TRUE (manager.evaluateAllowConditions (true));
    EXPECT_FALSE (manager.evaluateAllowConditions (true));
    EXPECT_TRUE (manager.isBankAllowed (0));
    EXPECT_FALSE (manager.isBankAllowed (1));
    EXPECT_EQ (listener.take(), "allowConditionsChanged");
    manager.removeListener (&listener);
}

} // namespace
