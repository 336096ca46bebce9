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

    int started = 0, refreshes = 0;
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

zt::PluginSimpleEditorContent::Options withFactoryUpdate (bool update)
{
    zt::PluginSimpleEditorContent::Options options;
    options.updateFromFactory = update;
    return options;
}

/** A database with one bank of one named preset, written before the resources open it. */
void writeDatabaseWithOneBank (const juce::File& file, const juce::String& bankName)
{
    ASSERT_TRUE (zt::PresetManager::createDatabase (file));
    zt::PresetManager manager ("Qor Sorvalen", 128, file);
    ASSERT_TRUE (manager.open (true, false));
    ASSERT_TRUE (manager.insertBank (0, bankName, {}, false));
    manager.close();
}

TEST (PluginSimpleEditorContent, StartsOnceAndRefreshesOnEveryStateLoad)
{
    EditorTestFolders folders;
    auto core = createStartedCore();
    RecordingContent content (core.get(), withFactoryUpdate (false));

    EXPECT_EQ (content.started, 0) << "the start comes with the first asynchronous update";
    EXPECT_TRUE (runMessageLoopUntil ([&content] { return content.started > 0; }));

    const juce::XmlElement document ("setup");
    core->loadStateXml (document, zt::PluginCore::presetStateMode);
    core->loadStateXml (document, zt::PluginCore::undoStateMode);
    runMessageLoopFor (20);

    EXPECT_EQ (content.refreshes, 2);
    EXPECT_EQ (content.started, 1);
    EXPECT_TRUE (content.events.empty()) << "both databases are open";
}

TEST (PluginSimpleEditorContent, DatabaseMessagesComeOncePerProcessFactoryFirst)
{
    // The messages belong to the process: a repeated run finds them claimed.
    static bool ranBefore = false;

    if (std::exchange (ranBefore, true))
        GTEST_SKIP() << "the database messages were claimed by an earlier run in this process";

    EditorTestFolders folders (EditorTestFolders::Databases::factoryMissingUserMalformed);
    auto core = createStartedCore();

    {
        RecordingContent content (core.get(), withFactoryUpdate (true));
        ASSERT_TRUE (runMessageLoopUntil ([&content] { return content.started > 0; }));

        const std::vector<juce::String> expected {
            "Qor Sorvalen error: Installation corrupted! The database of factory presets is missing.\n\nRe-run the installer to fix the problem",
            "reveal: " + folders.userDatabase().getFullPathName(),
            "Qor Sorvalen error: The database of presets is malformed.\n\nPlease send the following file to Zanterel for investigation:\n"
                + folders.userDatabase().getFullPathName(),
        };
        EXPECT_EQ (content.events, expected);
    }

    RecordingContent second (core.get(), withFactoryUpdate (true));
    ASSERT_TRUE (runMessageLoopUntil ([&second] { return second.started > 0; }));
    EXPECT_TRUE (second.events.empty()) << "a claimed message is never shown again";
}

TEST (PluginSimpleEditorContent, UserDatabaseFailureNamesTheFileOrItsFolder)
{
    const qs::test::TemporaryFolder temporary ("qs_db_text");
    const auto& folder = temporary.getFolder();
    const auto present = folder.getChildFile ("presets.db");
    ASSERT_TRUE (present.replaceWithText ("not a database"));
    const auto missing = folder.getChildFile ("absent/presets.db");

    juce::File revealed;
    EXPECT_EQ (zt::PluginSimpleEditorContent::describeUserDatabaseFailure (present, revealed),
               "The database of presets is malformed.\n\nPlease send the following file to Zanterel for investigation:\n" + present.getFullPathName());
    EXPECT_EQ (revealed, present);

    EXPECT_EQ (zt::PluginSimpleEditorContent::describeUserDatabaseFailure (missing, revealed),
               "The database of presets cannot be created.\n\nCheck that you have write permissions for the following folder:\n"
                   + missing.getParentDirectory().getFullPathName());
    EXPECT_EQ (revealed, missing.getParentDirectory());
}

TEST (PluginSimpleEditorContent, FactoryUpdateRunsOnlyWhenAskedAndANewDatabaseDoesNotAnnounceIt)
{
    EditorTestFolders folders;
    folders.factoryDatabase().deleteFile();
    writeDatabaseWithOneBank (folders.factoryDatabase(), "Factory");
    auto core = createStartedCore();
    auto* user = zt::PluginResources::getInstance()->getUserPresetManager();
    ASSERT_TRUE (user->isOpen());
    ASSERT_EQ (user->getNumBanks(), 0);

    {
        RecordingContent content (core.get(), withFactoryUpdate (false));
        ASSERT_TRUE (runMessageLoopUntil ([&content] { return content.started > 0; }));
        EXPECT_EQ (user->getNumBanks(), 0) << "no update was asked for";
        EXPECT_TRUE (content.events.empty());
    }

    RecordingContent content (core.get(), withFactoryUpdate (true));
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
    writeDatabaseWithOneBank (folders.userDatabase(), "Mine");
    auto core = createStartedCore();

    RecordingContent content (core.get(), withFactoryUpdate (true));
    ASSERT_TRUE (runMessageLoopUntil ([&content] { return content.started > 0; }));

    const std::vector<juce::String> expected {
        "New banks added!: 1 new factory banks have been found and\nhave been added at the bottom of your bank list"
    };
    EXPECT_EQ (content.events, expected);
    EXPECT_EQ (content.getNewBankCount(), 0);
}
} // namespace
