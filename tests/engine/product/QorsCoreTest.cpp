/*
 * Runs real cores inside temporary product folders and checks compare slots, scribble notes,
 * listeners, version text, the start files, saving to files and the error label. The fixture
 * builds the folders first, then one started core, and records its family notifications in a list
 * that tests compare and clear. Tests that must damage files before a start, or start several
 * times, create their own folders and keep each core in an inner scope, so it is gone before the
 * files change or the next core starts. In both shapes the folders have to outlive the cores. The
 * two guard classes near the end make the operating system refuse a write or a replacement, so the
 * failure paths of saving run for real.
 */
#include "engine/product/QorsSetup.h"
#include "framework/presets/PresetManager.h"
#include "framework/resources/PluginResources.h"
#include "framework/util/StartupNotices.h"
#include "tests/engine/product/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace
{
using namespace qs::test;

/** Records every family notification as "name:id". */
struct RecordingListener : public QorsCoreListener
{
    // A compare switch concerns no note, so its entry is the bare word without an id.
    void compareSlotChanged (QorsCore*) override           { events.push_back ("compare"); }
    void scribbleAdded (QorsCore*, int id) override         { events.push_back ("added:" + std::to_string (id)); }
    void scribbleRemoved (QorsCore*, int id) override       { events.push_back ("removed:" + std::to_string (id)); }
    void scribbleTextChanged (QorsCore*, int id) override   { events.push_back ("text:" + std::to_string (id)); }
    void scribbleHeightChanged (QorsCore*, int id) override { events.push_back ("height:" + std::to_string (id)); }
    void scribbleMoved (QorsCore*, int id) override         { events.push_back ("moved:" + std::to_string (id)); }

    std::vector<std::string> events;
};

/** Reaches the compare buffer, so a test can put a state there that does not load. */
struct CompareBufferAccess : public Core
{
    using Core::getCompareBuffer;
};

class QorsCoreTest : public ::testing::Test
{
protected:
    // The listener is registered after construction, so a test begins with an empty event list
    // whatever the start itself reported. A fatal failure here skips the test body, which
    // therefore may use the core without a null check.
    void SetUp() override
    {
        core = createStandaloneCore();
        ASSERT_NE (core, nullptr);
        core->addQorsListener (&listener);
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, when there is no core to
        // unregister from.
        if (core != nullptr)
            core->removeQorsListener (&listener);

        core.reset();
    }

    // Goes through the core and not straight to the setup, because the tests also rely on the
    // change marking the state dirty. The value is normalised, so it lies between 0 and 1.
    void setDry (float normalised)
    {
        core->setParameterNormalised (dryAddress(), normalised, true, nullptr);
    }

    float dry() { return getNormalised (*core, dryAddress()); }

    // The order of these members matters: the folders are built before the core and destroyed
    // after it. The listener is declared last and would be destroyed first, which is why TearDown
    // unregisters it and resets the core by hand.
    ProductFolders folders;
    std::unique_ptr<Core> core;
    RecordingListener listener;
};

// Follows one value through the slots: A is changed to 0.2, B still shows the value from
// construction, and going back to A brings 0.2 again. The event count tells real switches from
// requests for the slot that is already current.
TEST_F (QorsCoreTest, CompareSlotsSwapTheWholeState)
{
    const auto initialDry = dry();
    ASSERT_TRUE (core->isCompareSlotA());

    core->setCompareSlot (true, true);
    EXPECT_TRUE (listener.events.empty()) << "A is already current";

    setDry (0.2f);
    core->setCompareSlot (false, true);
    EXPECT_FALSE (core->isCompareSlotA());
    EXPECT_EQ (listener.events, std::vector<std::string> { "compare" });
    EXPECT_FLOAT_EQ (dry(), initialDry) << "B starts as the state at construction";

    // B is current by now, so asking for it again must neither swap the states back nor add a
    // second event.
    core->setCompareSlot (false, true);
    EXPECT_EQ (listener.events.size(), 1u);

    // The second argument controls just the notification; the swap itself still has to happen.
    core->setCompareSlot (true, false);
    EXPECT_TRUE (core->isCompareSlotA());
    EXPECT_FLOAT_EQ (dry(), 0.2f);
    EXPECT_EQ (listener.events.size(), 1u) << "no notification was asked for";
}

// Storing copies the current state into the slot that is not current. With 0.3 stored and 0.6 set
// afterwards, B shows 0.3. The switch also puts A's 0.6 away, so returning to A finds the later
// value and not the stored one.
TEST_F (QorsCoreTest, StoredCompareStateComesBackAfterSwitching)
{
    setDry (0.3f);
    core->storeCompareState();
    setDry (0.6f);

    core->setCompareSlot (false, true);
    EXPECT_FLOAT_EQ (dry(), 0.3f);

    core->setCompareSlot (true, true);
    EXPECT_FLOAT_EQ (dry(), 0.6f);
}

TEST (QorsCoreCompare, SwapThatDoesNotLoadKeepsStateAndSlots)
{
    // The core is built by hand here, because the shared helper returns a plain Core that gives no
    // access to the compare buffer.
    ProductFolders folders;
    // The wrapper type is global state that JUCE reads while a processor is constructed. It is set
    // just before and put back right after, so that a processor built later does not inherit it.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    auto core = std::make_unique<CompareBufferAccess>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    // The derived core is made directly and not by the plugin entry function, so the test makes
    // this call itself before using the setup.
    core->setInitialised();
    ASSERT_NE (core->getCurrentSetup(), nullptr);

    RecordingListener listener;
    core->addQorsListener (&listener);

    // A state of a document version this program does not read.
    auto foreign = core->createStateXml (zt::PluginCore::hostStateMode);
    foreign->setAttribute ("version", 999);
    juce::MemoryBlock foreignState;
    // Packing the document in JUCE's binary form keeps the block well formed, so the load is
    // refused because of the version and not because the bytes are unreadable.
    juce::AudioProcessor::copyXmlToBinary (*foreign, foreignState);
    // The buffer is returned by reference, so this assignment replaces what slot B holds.
    core->getCompareBuffer() = foreignState;

    // Gives slot A a value of its own. If the failed swap had reset or partly loaded the state,
    // the 0.25 would be gone afterwards.
    core->setParameterNormalised (dryAddress(), 0.25f, true, nullptr);
    core->setCompareSlot (false, true);

    EXPECT_TRUE (core->isCompareSlotA());
    EXPECT_TRUE (listener.events.empty());
    EXPECT_FLOAT_EQ (core->getCurrentSetup()->getParameterNormalised (dryAddress()), 0.25f);
    EXPECT_EQ (core->getCompareBuffer(), foreignState) << "the other slot keeps its state";

    // The local listener is declared after the core and so is destroyed first; the core must not
    // keep a pointer to it.
    core->removeQorsListener (&listener);
}

// Runs a table of edits on one note and checks that the dirty flag and the notification go
// together: an edit that changes something sets the flag and sends exactly one event, an edit that
// changes nothing does neither.
TEST_F (QorsCoreTest, ScribbleOperationsMarkDirtyAndNotifyOnlyOnChange)
{
    const auto id = core->addScribble ("call back", 100, 50, true, 24.0f);
    // Ids start at 1, and 0 is the answer when no note could be added.
    ASSERT_GT (id, 0);
    EXPECT_TRUE (core->isDirty());

    auto* note = core->getCurrentQorsSetup()->findScribble (id);
    ASSERT_NE (note, nullptr);
    EXPECT_EQ (note->text, "call back");

    // One flag serves for both expectations, the dirty state and the event, because a step has
    // either both or none.
    struct Step
    {
        const char* what;
        std::function<void()> change;
        bool expectNotification;
    };

    const auto sid = std::to_string (id);
    // The rows depend on their order, since each works on the note as the rows before left it. It
    // starts as "call back" with height 24 at 100, 50, so the first row repeats its text and the
    // second changes it. Moving to 100, 51 alters a single coordinate and still counts as a move.
    // No note has the id plus 7, so those rows must pass without effect, and the removal comes
    // last because it ends the note.
    const std::vector<std::pair<Step, std::string>> steps {
        { { "same text", [&] { core->setScribbleText (id, "call back", true); }, false }, "" },
        { { "new text", [&] { core->setScribbleText (id, "call later", true); }, true }, "text:" + sid },
        { { "same height", [&] { core->setScribbleHeight (id, 24.0f, true); }, false }, "" },
        { { "new height", [&] { core->setScribbleHeight (id, 30.0f, true); }, true }, "height:" + sid },
        { { "same place", [&] { core->setScribblePosition (id, 100, 50, true); }, false }, "" },
        { { "one coordinate moves", [&] { core->setScribblePosition (id, 100, 51, true); }, true }, "moved:" + sid },
        { { "missing id", [&] { core->setScribbleText (id + 7, "x", true); }, false }, "" },
        { { "remove missing id", [&] { core->removeScribble (id + 7, true); }, false }, "" },
        { { "remove", [&] { core->removeScribble (id, true); }, true }, "removed:" + sid },
    };

    for (const auto& [step, expectedEvent] : steps)
    {
        // Clearing the flag and the list before each step ties what is seen afterwards to that
        // step alone. Without it, the flag set by adding the note would make the first row fail.
        core->setDirty (false, false);
        listener.events.clear();

        step.change();

        EXPECT_EQ (core->isDirty(), step.expectNotification) << step.what;

        if (step.expectNotification)
            EXPECT_EQ (listener.events, std::vector<std::string> { expectedEvent }) << step.what;
        else
            EXPECT_TRUE (listener.events.empty()) << step.what;
    }

    EXPECT_EQ (core->getCurrentQorsSetup()->findScribble (id), nullptr);
}

// Leaving out the notification must not leave out the dirty mark: the document has changed even
// when the listeners are not told.
TEST_F (QorsCoreTest, ScribbleChangesWithoutNotifyStayQuiet)
{
    const auto id = core->addScribble ("quiet", 1, 2, false, 10.0f);
    core->setScribbleText (id, "still quiet", false);
    core->removeScribble (id, false);

    EXPECT_TRUE (listener.events.empty());
    EXPECT_TRUE (core->isDirty());
}

// Covers a listener that leaves the list while the core is walking through it. The fixture's
// listener was registered first and stays, so it shows whether the walk reaches the others after
// two removals.
TEST_F (QorsCoreTest, ListenersAreAddedOnceAndMayRemoveThemselves)
{
    struct SelfRemoving : public QorsCoreListener
    {
        void compareSlotChanged (QorsCore* c) override
        {
            ++calls;
            // Changes the core's listener list in the middle of the notification that is calling
            // this method.
            c->removeQorsListener (this);
        }

        int calls = 0;
    };

    SelfRemoving first, second;
    core->addQorsListener (&first);
    core->addQorsListener (&second);
    // Registering the same object again must add nothing. A second entry would survive the single
    // removal in the callback and be called once more, which would raise the count to 2.
    core->addQorsListener (&second);

    // The core starts in slot A, so both calls are real switches. The two self-removing listeners
    // hear the first, the fixture's listener hears both.
    core->setCompareSlot (false, true);
    core->setCompareSlot (true, true);

    EXPECT_EQ (first.calls, 1);
    EXPECT_EQ (second.calls, 1);
    EXPECT_EQ (listener.events.size(), 2u) << "the listener below the removed ones is still called";
}

//==============================================================================
TEST (QorsCoreVersion, TextNamesVersionWrapperBuildAndHash)
{
    ProductFolders folders;
    auto core = createStandaloneCore();
    ASSERT_NE (core, nullptr);

    // The wrapper part reads "App" because the helper marks the processor as standalone. The flag
    // adds one thing, the hash after the build number.
    EXPECT_EQ (core->getVersionDescription (false), "1.1.9 (App, Intel 64-bit, #2403)");
    EXPECT_EQ (core->getVersionDescription (true), "1.1.9 (App, Intel 64-bit, #2403, 20b43f960)");
}

// Builds the family class itself and not the product's Core. With no build number to show, the
// hash is left out too, even when asked for, so both calls give the same text.
TEST (QorsCoreVersion, FamilyCoreWithoutBuildShowsNeither)
{
    ProductFolders folders;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    QorsCore core (zt::PluginCore::Settings(), false);
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    EXPECT_EQ (core.getVersionDescription (false), "1.1.9 (App, Intel 64-bit)");
    EXPECT_EQ (core.getVersionDescription (true), "1.1.9 (App, Intel 64-bit)");
}

TEST (QorsCoreVersion, WrapperNames)
{
    // The table also covers the edges: 4 lies between known types and still has no name, 7 is past
    // the last named one and -1 is below the first.
    const std::vector<std::pair<int, const char*>> cases {
        { 0, "Undefined" }, { 1, "VST2" }, { 2, "VST3" }, { 3, "AU" }, { 4, "Unknown" },
        { 5, "AAX" }, { 6, "App" }, { 7, "Unknown" }, { -1, "Unknown" },
    };

    for (const auto& [type, name] : cases)
        EXPECT_EQ (QorsCore::getWrapperName (type), name) << type;
}

//==============================================================================
juce::MemoryBlock readFile (const juce::File& file)
{
    // A file that cannot be read gives an empty block, so two missing files would compare as
    // equal. The size check in the first start test rules that out.
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// Starts the product twice in the same folders. The first start has to create both files from
// nothing; the second shows which of them is read and which is written again.
TEST (QorsCoreStartFiles, DefaultIsWrittenAndInitialCopiedAndLoaded)
{
    ProductFolders folders;
    juce::MemoryBlock factoryDefault;

    {
        auto core = createStandaloneCore();
        ASSERT_NE (core, nullptr);

        EXPECT_EQ (core->getDefaultFile(), folders.defaultFile());
        EXPECT_EQ (core->getInitialFile(), folders.initialFile());
        // Makes sure there is content, so that the comparison of the two files below is not one of
        // two empty blocks.
        ASSERT_GT (folders.defaultFile().getSize(), 0);
        // These bytes are kept as the reference for the second start, after the file has been
        // damaged.
        factoryDefault = readFile (folders.defaultFile());
        EXPECT_EQ (readFile (folders.initialFile()), readFile (folders.defaultFile()));
        EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), "Initial Preset");
        EXPECT_FALSE (core->isDirty());

        // The user edits the initial state.
        core->setParameterNormalised (dryAddress(), 0.1f, true, nullptr);
        // Written over initial.bin itself, so the next start picks the edit up. An empty string
        // means that the save worked.
        EXPECT_EQ (core->saveStateToFile (folders.initialFile(), false, {}, {}), "");
    }

    // The damage serves two checks. The second start must not take its state from this file, and
    // it must restore the same bytes that the first start wrote.
    folders.defaultFile().replaceWithText ("damaged");

    {
        auto core = createStandaloneCore();
        ASSERT_NE (core, nullptr);

        EXPECT_FLOAT_EQ (getNormalised (*core, dryAddress()), 0.1f) << "initial.bin is loaded at start";
        EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), "Initial Preset");
        // Loading at start is the base of the history and not a step on top of the factory state,
        // hence a single entry.
        EXPECT_EQ (core->getHistory().getNumEntries(), 1);
        EXPECT_EQ (core->getHistory().getName (0), "Initial Preset");

        EXPECT_EQ (readFile (folders.defaultFile()), factoryDefault) << "default.bin is rewritten at every start";

        // Both compare slots start with the loaded initial state.
        core->setCompareSlot (false, false);
        // The 0.1 shows that slot B was filled after initial.bin had been loaded; filled any
        // earlier it would hold the factory value.
        EXPECT_FLOAT_EQ (getNormalised (*core, dryAddress()), 0.1f);
    }
}

// The first core saves a dry value of 0.1 into initial.bin as a marker, so that a file made again
// from the default can be told from the old one.
TEST (QorsCoreStartFiles, AMissingOrEmptyInitialIsMadeAgainFromTheDefault)
{
    ProductFolders folders;

    {
        auto core = createStandaloneCore();
        ASSERT_NE (core, nullptr);
        core->setParameterNormalised (dryAddress(), 0.1f, true, nullptr);
        ASSERT_EQ (core->saveStateToFile (folders.initialFile(), false, {}, {}), "");
    }

    // An empty file is what a copy cut short by a kill leaves behind.
    const std::vector<std::pair<const char*, std::function<void()>>> cases {
        { "deleted", [&] { ASSERT_TRUE (folders.initialFile().deleteFile()); } },
        { "empty", [&] { ASSERT_TRUE (folders.initialFile().replaceWithText ({})); } },
    };

    // The cases follow each other in the same folders: the start in the first one leaves a new
    // initial.bin, and the second one then empties that file.
    for (const auto& [what, damage] : cases)
    {
        SCOPED_TRACE (what);
        // A failed assertion inside this call leaves just the lambda. The failure is still
        // recorded under the trace above, and the loop goes on.
        damage();

        auto core = createStandaloneCore();
        ASSERT_NE (core, nullptr);
        EXPECT_EQ (readFile (folders.initialFile()), readFile (folders.defaultFile()));
        EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), "Initial Preset") << "the new file was loaded";
        EXPECT_NE (getNormalised (*core, dryAddress()), 0.1f);
        // This is where an empty file differs from one with content that does not load: the latter
        // is set aside and reported, as a test below checks.
        EXPECT_TRUE (zt::StartupNotices::takeAll().empty()) << "nothing was lost, so nothing is said";
    }
}

TEST (QorsCoreStartFiles, ADefaultThatCannotBeWrittenStillGivesAnInitialState)
{
    ProductFolders folders;

    // A folder where default.bin belongs: the rewrite fails, the folder and
    // what is in it stay, and initial.bin is made from the state in memory.
    ASSERT_TRUE (folders.defaultFile().getChildFile ("notes.txt").create().wasOk());

    {
        auto core = createStandaloneCore();
        ASSERT_NE (core, nullptr);
        // The rewrite must not clear the way by deleting what stands there, since the folder may
        // hold things of the user.
        EXPECT_TRUE (folders.defaultFile().getChildFile ("notes.txt").existsAsFile());
        ASSERT_GT (folders.initialFile().getSize(), 0);
        EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), "Initial Preset") << "the new initial.bin loads";
    }

    // With the folder gone, the next start can write default.bin normally, while initial.bin is
    // still the one made from memory by the first start. Equal bytes show that both ways produce
    // the same default.
    ASSERT_TRUE (folders.defaultFile().deleteRecursively());
    auto core = createStandaloneCore();
    ASSERT_NE (core, nullptr);
    EXPECT_EQ (readFile (folders.initialFile()), readFile (folders.defaultFile())) << "the same factory default";
}

// A file with content that cannot be loaded may be the user's work, so it is renamed and not
// overwritten, the default takes its place and a notice names the kept file. Each case then starts
// once more to see that the notice is not repeated.
TEST (QorsCoreStartFiles, AnInitialThatDoesNotLoadIsKeptAsideReplacedAndToldOnce)
{
    ProductFolders folders;
    float defaultDry = 0.0f;
    juce::MemoryBlock newerState;

    {
        auto core = createStandaloneCore();
        ASSERT_NE (core, nullptr);
        defaultDry = getNormalised (*core, dryAddress());

        // Uses the preset form, the one a saved file holds, and changes nothing but the version.
        // The content is a sound document that has to be refused for its version alone.
        auto newer = core->createStateXml (zt::PluginCore::presetStateMode);
        newer->setAttribute ("version", 999);
        juce::AudioProcessor::copyXmlToBinary (*newer, newerState);
    }

    // One case is not a document at all, the other is a sound one that is too new. Neither is
    // empty, since an empty file would just be made again without a notice. The length 14 counts
    // the two leading bytes and the twelve characters after them.
    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases {
        { "garbage", juce::MemoryBlock ("\x01\x02 not a state", 14) },
        { "from a newer version", newerState },
    };

    for (const auto& [what, content] : cases)
    {
        SCOPED_TRACE (what);
        ASSERT_TRUE (folders.initialFile().replaceWithData (content.getData(), content.getSize()));

        {
            auto core = createStandaloneCore();
            ASSERT_NE (core, nullptr);
            EXPECT_FLOAT_EQ (getNormalised (*core, dryAddress()), defaultDry);
            EXPECT_EQ (readFile (folders.initialFile()), readFile (folders.defaultFile())) << "the default took its place";
        }

        // The middle part of the name is not fixed, so the file is looked up by pattern, in the
        // user folder itself and not below it.
        const auto kept = folders.userFolder().findChildFiles (juce::File::findFiles, false, "initial-rejected-*.bin");
        ASSERT_EQ (kept.size(), 1);
        EXPECT_EQ (readFile (kept[0]), content) << "the rejected file is kept as it was";

        // Taking the notices also empties the list, so the check after the next start sees just
        // what that start added.
        const auto notices = zt::StartupNotices::takeAll();
        ASSERT_EQ (notices.size(), 1u);
        EXPECT_TRUE (notices[0].text.startsWith ("The initial preset could not be loaded:\n")) << notices[0].text;
        EXPECT_TRUE (notices[0].text.contains (kept[0].getFullPathName())) << notices[0].text;

        // The next start is sound and says nothing.
        {
            auto core = createStandaloneCore();
            ASSERT_NE (core, nullptr);
            EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), "Initial Preset");
            EXPECT_TRUE (zt::StartupNotices::takeAll().empty());
        }

        // The next case expects exactly one kept file, so this one has to go first.
        ASSERT_TRUE (kept[0].deleteFile());
    }
}

//==============================================================================
TEST_F (QorsCoreTest, SaveStateToFileReportsFailuresByText)
{
    const auto folder = folders.userFolder().getChildFile ("a folder");
    ASSERT_TRUE (folder.createDirectory());
    // The parent folder is not created, so there is nowhere to put the file.
    const auto unreachable = folders.userFolder().getChildFile ("missing/state.bin");

    const std::vector<std::pair<juce::File, juce::String>> cases {
        { folder, "\"" + folder.getFullPathName() + "\" already exists and is a directory" },
        { unreachable, "Unable to write to \"" + unreachable.getFullPathName() + "\"" },
    };

    const auto nameBefore = core->getCurrentSetup()->getSourcePresetName();

    for (const auto& [file, error] : cases)
    {
        // A successful save clears the dirty flag and takes over the new name. Starting dirty and
        // comparing the old name would therefore show a failure that was treated as a success.
        core->setDirty (true, false);
        EXPECT_EQ (core->saveStateToFile (file, true, "Mine", "7"), error);
        EXPECT_TRUE (core->isDirty()) << "a failed save changes nothing";
        EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), nameBefore);
    }
}

TEST_F (QorsCoreTest, SaveStateToFileMarksTheStateAsSaved)
{
    const auto file = folders.userFolder().getChildFile ("mine.bin");
    // The target exists beforehand, so this also covers replacing a file.
    file.replaceWithText ("old contents");

    setDry (0.4f);
    ASSERT_TRUE (core->isDirty());

    EXPECT_EQ (core->saveStateToFile (file, true, "Mine", "7"), "");

    EXPECT_FALSE (core->isDirty());
    // A file belongs to no bank, so the bank name becomes empty while the name and id come from
    // the arguments.
    EXPECT_EQ (core->getCurrentSetup()->getSourceBankName(), "");
    EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), "Mine");
    EXPECT_EQ (core->getCurrentSetup()->getSourcePresetId(), "7");
    EXPECT_EQ (core->getHistory().getNumEntries(), 1);
    EXPECT_EQ (core->getHistory().getName (0), "Mine");

    // The file holds the preset form: it loads back as a state.
    setDry (0.9f);
    // The value was moved to 0.9 in between, so the 0.4 that follows can come from nowhere but the
    // file.
    EXPECT_EQ (core->loadStateFromFile (file, "Mine", "7"), "");
    EXPECT_FLOAT_EQ (dry(), 0.4f);
}

//==============================================================================
TEST (QorsCoreErrorLabel, TextBlockMeasuresLinesAndIgnoresFinalBreak)
{
    const juce::Font font (20.0f, juce::Font::bold);
    // Sizes are whole pixels and rounded up, because rounding down could cut off the last part of
    // a line.
    const auto lineHeight = (int) std::ceil (font.getHeight());
    const auto widthOf = [&font] (const char* text) { return (int) std::ceil (font.getStringWidthFloat (text)); };

    // Empty text has no lines and so no height, not the height of one empty line.
    EXPECT_EQ (measureTextBlock ({}, font), juce::Point<int> (0, 0));
    EXPECT_EQ (measureTextBlock ("abc", font), juce::Point<int> (widthOf ("abc"), lineHeight));
    EXPECT_EQ (measureTextBlock ("abc\n", font), measureTextBlock ("abc", font));
    // The width is that of the widest line. The height is rounded once for the whole block: two
    // lines of 20.4 would give 41, where rounding each line first would give 42.
    EXPECT_EQ (measureTextBlock ("a\nwider line", font),
               juce::Point<int> (widthOf ("wider line"), (int) std::ceil (font.getHeight() * 2.0f)));
}

TEST (QorsCoreErrorLabel, LabelIsSizedToItsTextWithBorder)
{
    const juce::String text ("Graphics are missing.\nReinstall the product.");
    auto label = createErrorMessageLabel (text);
    const auto size = measureTextBlock (text, juce::Font (20.0f, juce::Font::bold));

    EXPECT_EQ (label->getName(), "error message");
    EXPECT_EQ (label->getText(), text);
    // The border of 40 lies on both sides, which adds 80 to the width and to the height of the
    // text.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, 0, size.x + 80, size.y + 80));
    EXPECT_EQ (label->getBorderSize(), juce::BorderSize<int> (40));
    EXPECT_EQ (label->findColour (juce::Label::backgroundColourId), juce::Colour (0xff8b0000));
    EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
}

// Prepares a bank without presets and a bank whose first slot is empty, then starts a core that
// has to pass over both and land on the slot that was filled.
TEST (QorsCoreStartFiles, StartingFromTheFirstPresetLoadsTheFirstFilledSlot)
{
    ProductFolders folders;

    {
        auto core = createStandaloneCore();
        ASSERT_NE (core, nullptr);
        auto* presets = zt::PluginResources::getInstance()->getUserPresetManager();
        ASSERT_TRUE (presets != nullptr && presets->isOpen());
        ASSERT_TRUE (presets->insertBank (presets->getNumBanks(), "Empty", {}, false));
        ASSERT_TRUE (presets->insertBank (presets->getNumBanks(), "Mine", {}, false));
        // Both banks were appended, so the last index is the bank "Mine".
        const auto bank = presets->getNumBanks() - 1;
        ASSERT_TRUE (presets->insertEmptyPreset (bank, 0, false));
        ASSERT_TRUE (presets->insertEmptyPreset (bank, 1, false));

        core->setParameterNormalised (dryAddress(), 0.15f, true, nullptr);
        // Just slot 1 gets a state, with a dry value of 0.15 by which the next core's state can be
        // recognised.
        ASSERT_EQ (core->storePreset (*presets, bank, 1, "Second slot"), "");
    }

    // The second argument asks for a start from the presets; the version test above passes false
    // for it.
    QorsCore core (zt::PluginCore::Settings(), true);
    ASSERT_NE (core.getCurrentSetup(), nullptr);

    EXPECT_FLOAT_EQ (core.getCurrentSetup()->getParameterNormalised (dryAddress()), 0.15f);
    EXPECT_EQ (core.getCurrentSetup()->getSourcePresetName(), "Second slot");
    EXPECT_EQ (core.getCurrentSetup()->getSourceBankName(), "Mine");
}
} // namespace

TEST_F (QorsCoreTest, ACompareSwapBringsBackTheOtherSlotsWholeState)
{
    const zt::ParameterAddress power (0, "power"), model (0, "model"), level (0, "level");
    // Asks the core for its setup on each call, so that no pointer is kept across a swap.
    const auto setupOf = [this] { return dynamic_cast<QorsSetup*> (core->getCurrentSetup()); };

    // Slot A: power off, the "180" model, a note, named after a preset, changed since.
    core->setParameterNormalised (power, 0.0f, true, nullptr);
    core->setParameterNormalised (model, 1.0f, true, nullptr);
    setDry (0.2f);
    core->addScribble ("A's note", 10, 20, true, 29.5f);
    core->setSourceNames ("Bank A", "Preset A", "3", true);
    // The dirty flag belongs to the slot like the values do: set here in A, expected clear in B,
    // and set again after the return to A.
    core->setDirty (true, true);

    core->setCompareSlot (false, true);

    // Slot B: the state at construction.
    EXPECT_FLOAT_EQ (getNormalised (*core, power), 1.0f);
    EXPECT_FLOAT_EQ (getNormalised (*core, model), 0.0f);
    EXPECT_TRUE (setupOf()->getScribbles().isEmpty());
    EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), "Initial Preset");
    EXPECT_FALSE (core->isDirty());

    // B gets changes of its own, in a parameter that A has not touched, so that values leaking
    // between the slots would show in either direction.
    core->setParameterNormalised (level, 0.9f, true, nullptr);
    core->setSourceNames ("Bank B", "Preset B", "8", true);
    core->setCompareSlot (true, true);

    EXPECT_FLOAT_EQ (getNormalised (*core, power), 0.0f);
    EXPECT_FLOAT_EQ (getNormalised (*core, model), 1.0f);
    EXPECT_FLOAT_EQ (dry(), 0.2f);
    ASSERT_EQ (setupOf()->getScribbles().size(), 1);
    EXPECT_EQ (setupOf()->findScribble (setupOf()->getScribbles().getOrder()[0])->text, "A's note");
    EXPECT_EQ (core->getCurrentSetup()->getSourceBankName(), "Bank A");
    EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), "Preset A");
    EXPECT_EQ (core->getCurrentSetup()->getSourcePresetId(), "3");
    EXPECT_TRUE (core->isDirty());

    // The engine follows the swapped state: power off passes the input.
    core->setPlayConfigDetails (2, 2, 44100.0, 64);
    core->prepareToPlay (44100.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (channel, i, 0.25f);

    // The buffer is both input and output. With power off, the constant 0.25 must still be there
    // at the end of the block, on the second channel as well.
    core->processBlock (buffer, midi);
    EXPECT_NEAR (buffer.getSample (1, 63), 0.25f, 1.0e-6f);

    // And B kept its own changes.
    core->setCompareSlot (false, true);
    EXPECT_FLOAT_EQ (getNormalised (*core, level), 0.9f);
    EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), "Preset B");
    EXPECT_FLOAT_EQ (getNormalised (*core, power), 1.0f);
}

namespace
{
/** Makes a file immutable (rename over it fails) while it lives, where the
    file system and the user's rights allow it. */
class ImmutableFile
{
public:
    explicit ImmutableFile (const juce::File& f) : file (f) { applied = setFlag (true); }
    // The flag is taken off just where it was set. Left on, it would also keep the temporary
    // folder from being deleted.
    ~ImmutableFile() { if (applied) setFlag (false); }
    bool isApplied() const noexcept { return applied; }

private:
    bool setFlag (bool on)
    {
        // Opening for reading is enough to change the flags, and it is the mode that still works
        // for removing the flag, because an immutable file cannot be opened for writing.
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY);

        if (fd < 0)
            return false;

        int flags = 0;
        // The present flags are read first, so that changing one bit keeps the others. If reading
        // fails, the write below is skipped, as it would store flags that were never read.
        bool done = ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close (fd);
        return done;
    }

    juce::File file;
    bool applied = false;
};

/** Lets this process write files of at most a few bytes while it lives. */
class SmallFileSizeLimit
{
public:
    SmallFileSizeLimit()
    {
        ::getrlimit (RLIMIT_FSIZE, &saved);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // lets the write fail with an error that the code under test can report, so this has to
        // come before the limit is lowered.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Lowers just the soft limit to 16 bytes. The hard limit keeps its value, because a
        // process without special rights could not raise that one again in the destructor.
        small.rlim_cur = 16;
        ::setrlimit (RLIMIT_FSIZE, &small);
    }

    ~SmallFileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &saved);
        // The handler goes back after the limit, so there is no moment with the small limit and
        // the default action together.
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit saved {};
    void (*previousHandler) (int) = nullptr;
};
} // namespace

TEST_F (QorsCoreTest, SaveStateToFileReportsAFailedWriteAndATargetThatCannotBeReplaced)
{
    const auto file = folders.userFolder().getChildFile ("kept.bin");
    ASSERT_TRUE (file.replaceWithText ("old contents"));
    const auto quoted = "\"" + file.getFullPathName() + "\"";
    core->setDirty (true, false);

    {
        // The limit holds for the whole process, so its scope covers the one save and ends before
        // the file is read back.
        const SmallFileSizeLimit limit;
        EXPECT_EQ (core->saveStateToFile (file, true, "Mine", "7"), "An error occurred when writing to " + quoted);
    }

    EXPECT_EQ (file.loadFileAsString(), "old contents") << "a failed write keeps the old file";
    EXPECT_TRUE (core->isDirty());

    // From here writing elsewhere still works, but nothing can take the place of this file. The
    // object ends with the test body, before the fixture deletes the folders.
    const ImmutableFile immutable (file);

    // Setting the flag needs special rights and a file system that supports it. The checks above
    // have already run by then, so just the second half is skipped.
    if (! immutable.isApplied())
        GTEST_SKIP() << "files cannot be made immutable here";

    EXPECT_EQ (core->saveStateToFile (file, true, "Mine", "7"), quoted + " already exists and cannot be replaced");
    EXPECT_EQ (file.loadFileAsString(), "old contents");
    EXPECT_TRUE (core->isDirty());
    EXPECT_NE (core->getCurrentSetup()->getSourcePresetName(), "Mine");
}
