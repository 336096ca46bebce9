/*
 * Checks what a simple editor content does when it starts: which messages it shows, in what order
 * and how often, and when factory banks are added to the user's database. RecordingContent
 * replaces the message box and the file manager with a list, so a case can compare everything the
 * user would have seen. The cases with a content prepare the database files, start a core, build
 * the content and run the message loop until it has started, since messages come with that
 * asynchronous start. Message claims and startup notices outlive a single content, which is why
 * cases reset or drain them.
 */
#include "framework/util/StartupNotices.h"
#include "framework_ui/PluginEditorComponent.h"
#include "framework_ui/PluginSimpleEditorContent.h"
#include "tests/framework_ui/PluginEditorComponentTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
using namespace qs::test;

/** Records what the content shows and reveals instead of opening boxes and file managers. */
class RecordingContent : public juce::Component, public zt::PluginSimpleEditorContent
{
public:
    RecordingContent (zt::PluginCore* coreToFollow, Options contentOptions)
        : zt::PluginSimpleEditorContent (coreToFollow, contentOptions)
    {
    }

    void contentStarted() override { ++started; }
    void refreshWidgets (void*) override { ++refreshes; }

    // Counters instead of flags, so that a second start or a doubled refresh is noticed.
    int started = 0, refreshes = 0;
    // Messages and reveals go into one list, which keeps their order relative to each other.
    std::vector<juce::String> events;

protected:
    void showMessage (const juce::String& title, const juce::String& text) override
    {
        events.push_back (title + ": " + text);
    }

    void revealToUser (const juce::File& file) override
    {
        events.push_back ("reveal: " + file.getFullPathName());
    }
};

// Leaves every other option at its default, so cases differ only in whether the factory update is
// asked for.
zt::PluginSimpleEditorContent::Options withFactoryUpdate (bool update)
{
    zt::PluginSimpleEditorContent::Options options;
    options.updateFromFactory = update;
    return options;
}

/** A database with one bank of one named preset, written before the resources open it. */
void writeDatabaseWithOneBank (const juce::File& file, const juce::String& bankName)
{
    // A failed ASSERT returns from this helper only; the calling case carries on with whatever was
    // written by then.
    ASSERT_TRUE (zt::PresetManager::createDatabase (file));
    zt::PresetManager manager ("Qor Sorvalen", 128, file);
    ASSERT_TRUE (manager.open (true, false));
    ASSERT_TRUE (manager.insertBank (0, bankName, {}, false));
    // Closed here so that the resources later open a finished file that nothing else holds.
    manager.close();
}

TEST (PluginSimpleEditorContent, StartsOnceAndRefreshesOnEveryStateLoad)
{
    // Declared first in the case, so the folders are destroyed after the content and the core that
    // use them.
    EditorTestFolders folders;
    auto core = createStartedCore();
    RecordingContent content (core.get(), withFactoryUpdate (false));

    EXPECT_EQ (content.started, 0) << "the start comes with the first asynchronous update";
    EXPECT_TRUE (runMessageLoopUntil ([&content] { return content.started > 0; }));

    const juce::XmlElement document ("setup");
    // Two loads in different modes: both have to refresh the widgets, which makes the expected
    // count 2.
    core->loadStateXml (document, zt::PluginCore::presetStateMode);
    core->loadStateXml (document, zt::PluginCore::undoStateMode);
    // Gives a wrongly repeated start or refresh time to arrive before the counts are compared.
    runMessageLoopFor (20);

    EXPECT_EQ (content.refreshes, 2);
    EXPECT_EQ (content.started, 1);
    EXPECT_TRUE (content.events.empty()) << "both databases are open";
}

TEST (PluginSimpleEditorContent, DatabaseMessagesComeOncePerProcessFactoryFirst)
{
    // The messages belong to the process: an earlier case or run in this
    // process may have claimed them, so the case starts from none shown.
    const zt::PluginSimpleEditorContent::ScopedMessageClaimsReset freshClaims;

    // Sets up both problems at once, a missing factory database and a folder in place of the
    // user's, so that the order of the two messages can be checked.
    EditorTestFolders folders (EditorTestFolders::Databases::factoryMissingFolderForUser);
    auto core = createStartedCore();
    // The name the folder was moved to is chosen during the start, so the expected message is
    // built from the report.
    const auto aside = zt::PluginResources::getInstance()->getUserDatabaseReport().setAside;
    ASSERT_TRUE (aside.isDirectory()) << "the folder in the database's place was moved, not deleted";

    {
        RecordingContent content (core.get(), withFactoryUpdate (true));
        ASSERT_TRUE (runMessageLoopUntil ([&content] { return content.started > 0; }));

        // The whole list is compared, so an additional message or the reverse order fails as well.
        const std::vector<juce::String> expected {
            "Qor Sorvalen error: Installation corrupted! The database of factory presets is missing.\n\nRe-run the installer to fix the problem",
            "Qor Sorvalen error: A folder stood where the database of presets belongs. It has been moved to:\n"
                + aside.getFullPathName() + "\n\nA new database of presets has taken its place.",
        };
        EXPECT_EQ (content.events, expected);
    }

    // The same broken state with a new content: only the claims made by the first one, which is
    // already destroyed, can keep it silent.
    RecordingContent second (core.get(), withFactoryUpdate (true));
    ASSERT_TRUE (runMessageLoopUntil ([&second] { return second.started > 0; }));
    EXPECT_TRUE (second.events.empty()) << "a claimed message is never shown again";
}

TEST (PluginSimpleEditorContent, UserDatabaseMessagesSayWhatHappenedAndWhatToLookAt)
{
    using Condition = zt::PresetManager::FileCondition;
    using Report = zt::PluginResources::UserDatabaseReport;

    const qs::test::TemporaryFolder temporary ("qs_db_text");
    const auto database = temporary.getChildFile ("presets.db");
    const auto path = database.getFullPathName();
    // Both have to exist on disk. The rows that use them carry the same condition and flag and
    // differ only in this path, so the text can tell a damaged file from a moved folder only by
    // looking at what lies there.
    const auto keptFile = temporary.getChildFile ("presets-damaged-2026-12-26-173012.db");
    const auto keptFolder = temporary.getChildFile ("presets-damaged-2026-12-26-173013.db");
    ASSERT_TRUE (keptFile.replaceWithText ("not a database"));
    ASSERT_TRUE (keptFolder.createDirectory());

    const juce::String malformed = "The database of presets is malformed.\n\nPlease send the following file to Zanterel for investigation:\n" + path;
    const juce::String notCreated = "The database of presets cannot be created.\n\nCheck that you have write permissions for the following folder:\n"
                                  + temporary.getFolder().getFullPathName();
    const juce::String damagedAndKept = "The database of presets was damaged. It has been kept as:\n" + keptFile.getFullPathName();
    const juce::String sendIt = "\n\nPlease send the damaged file to Zanterel for investigation.";
    const juce::String replaced = "\n\nA new database of presets has taken its place.";
    const juce::String noFactoryCopy = "The factory presets could not be copied into your database of presets. "
                                       "Check that the disk has free space: they will be added at the next start.";

    struct Case
    {
        const char* what;
        // In order: the condition of the database now in place, where the old one was put if it
        // was moved, and whether copying the factory banks failed.
        Report report;
        juce::String text;
        // What the user should be pointed to, or an empty file where there is nothing to look at.
        juce::File revealed;
    };

    // A database that exists but cannot be used is revealed itself; when none could be created,
    // its folder is revealed, as that is where permissions matter. Sound, locked and full
    // databases reveal nothing. If the old file was kept but no new one could be created, both
    // messages are joined and the sentence about a replacement is left out.
    const Case cases[] = {
        { "open and sound", { Condition::sound, {}, false }, {}, {} },
        { "damaged, kept and replaced", { Condition::sound, keptFile, false }, damagedAndKept + replaced + sendIt, {} },
        { "a folder moved away", { Condition::sound, keptFolder, false },
          "A folder stood where the database of presets belongs. It has been moved to:\n" + keptFolder.getFullPathName() + replaced, {} },
        { "new but without the factory banks", { Condition::sound, {}, true }, noFactoryCopy, {} },
        { "kept, then nothing could be created", { Condition::missing, keptFile, false },
          damagedAndKept + sendIt + "\n\n" + notCreated, temporary.getFolder() },
        { "cannot be created", { Condition::missing, {}, false }, notCreated, temporary.getFolder() },
        { "damaged and could not be moved", { Condition::damaged, {}, false }, malformed, database },
        { "a folder that could not be moved", { Condition::notAFile, {}, false }, malformed, database },
        { "unreadable", { Condition::unreadable, {}, false },
          "The database of presets cannot be read:\n" + path
              + "\n\nCheck that you have read permissions for this file. Your presets are not available until then.", database },
        { "read-only", { Condition::readOnly, {}, false },
          "The database of presets cannot be written:\n" + path
              + "\n\nCheck that you have write permissions for this file and its folder. Your presets are not available until then.", database },
        { "locked", { Condition::locked, {}, false },
          "The database of presets is in use by another program:\n" + path + "\n\nYour presets will be available as soon as it is free.", {} },
        { "disk full", { Condition::full, {}, false },
          "There is not enough free disk space to open the database of presets:\n" + path + "\n\nFree some space and start Qor Sorvalen again.", {} },
    };

    for (const auto& c : cases)
    {
        // Starts with a leftover path, so the rows that expect nothing to reveal fail unless the
        // function clears it.
        juce::File revealed ("/stale");
        EXPECT_EQ (zt::PluginSimpleEditorContent::describeUserDatabase (c.report, database, revealed), c.text) << c.what;
        EXPECT_EQ (revealed, c.revealed) << c.what;
    }
}

TEST (PluginSimpleEditorContent, FactoryUpdateRunsOnlyWhenAskedAndANewDatabaseDoesNotAnnounceIt)
{
    EditorTestFolders folders;
    // The folders come with an empty factory database, which has to make way before one with a
    // bank is written. Both steps precede the core, whose start opens the file.
    folders.factoryDatabase().deleteFile();
    writeDatabaseWithOneBank (folders.factoryDatabase(), "Factory");
    auto core = createStartedCore();
    auto* user = zt::PluginResources::getInstance()->getUserPresetManager();
    ASSERT_TRUE (user->isOpen());
    // Starting the core creates an empty user database and copies no factory banks; that is left
    // to the content.
    ASSERT_EQ (user->getNumBanks(), 0);

    {
        RecordingContent content (core.get(), withFactoryUpdate (false));
        ASSERT_TRUE (runMessageLoopUntil ([&content] { return content.started > 0; }));
        EXPECT_EQ (user->getNumBanks(), 0) << "no update was asked for";
        EXPECT_TRUE (content.events.empty());
    }

    RecordingContent content (core.get(), withFactoryUpdate (true));
    // Checked before the message loop runs: the update happens while the content is constructed,
    // and only the messages wait for the start.
    EXPECT_EQ (user->getNumBanks(), 1) << "the update ran";
    EXPECT_EQ (content.getNewBankCount(), 0);
    ASSERT_TRUE (runMessageLoopUntil ([&content] { return content.started > 0; }));
    EXPECT_TRUE (content.events.empty()) << "a newly created database does not announce its banks";
}

TEST (PluginSimpleEditorContent, NewFactoryBanksAreAnnouncedOnce)
{
    EditorTestFolders folders;
    folders.factoryDatabase().deleteFile();
    writeDatabaseWithOneBank (folders.factoryDatabase(), "Factory");
    // An existing user database is the difference from the case above: the factory bank now joins
    // banks the user already had, so it is announced.
    writeDatabaseWithOneBank (folders.userDatabase(), "Mine");
    auto core = createStartedCore();
    // Posted before the content exists, as a problem found during startup would be.
    zt::StartupNotices::post ("Qor Sorvalen error", "The last session could not be restored");

    RecordingContent content (core.get(), withFactoryUpdate (true));
    ASSERT_TRUE (runMessageLoopUntil ([&content] { return content.started > 0; }));

    // What the start found comes first, once; the banks are news after it.
    const std::vector<juce::String> expected {
        "Qor Sorvalen error: The last session could not be restored",
        "New banks added!: 1 new factory banks have been found and\nhave been added at the bottom of your bank list"
    };
    EXPECT_EQ (content.events, expected);
    // The count of one is used up by the announcement and returns to zero.
    EXPECT_EQ (content.getNewBankCount(), 0);
    // The content has taken the notice out of the shared list, so it cannot appear again in a
    // later editor or case.
    EXPECT_TRUE (zt::StartupNotices::takeAll().empty());
}
} // namespace
