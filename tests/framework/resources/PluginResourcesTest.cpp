// Initialisation of the resources singleton in temporary user and system
// folders: the failure texts, the preferences file and the user database
// restored from the factory one.
#include "framework/presets/PresetManager.h"
#include "framework/resources/PlatformFolders.h"
#include "framework/resources/PluginResources.h"
#include "framework/resources/PreferencesSet.h"
#include "framework/util/Folders.h"
#include "framework/util/StartupNotices.h"
#include "tests/support/TemporaryFolder.h"

#include "ProductIdentity.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using zt::PluginResources;

    // ASSERT_TRUE needs a void function, and as a helper this can also be called from the
    // fixture's constructor. A failure marks the test as failed but returns from here only; the
    // caller carries on. The folder must already exist.
    void writeInstallationInfo (const juce::File& systemFolder, const juce::String& content)
    {
        ASSERT_TRUE (systemFolder.getChildFile ("installation-info.xml").replaceWithText (content));
    }

    juce::String installationInfo (const juce::String& version)
    {
        return "<?xml version=\"1.0\"?>\n<installation installedVersion=\"" + version + "\"/>\n";
    }

    /** A factory database with one bank holding one preset. */
    void writeFactoryDatabase (const juce::File& file)
    {
        ASSERT_TRUE (zt::PresetManager::createDatabase (file));
        // The manager lives only for this function, so it is gone before a test's resources open
        // the same file.
        zt::PresetManager manager ("Qor Sorvalen", 0, file);
        ASSERT_TRUE (manager.open (true, false));
        ASSERT_TRUE (manager.insertBank (0, "Factory", {}, false));
        const juce::MemoryBlock content ("state", 5);
        ASSERT_TRUE (manager.insertPreset (0, 0, "First", 0, &content, true, false));
    }

    // Makes itself JUCE's current logger for its lifetime. JUCE does not own the logger and only
    // keeps a pointer, so the destructor has to clear it. It sets none rather than bringing back
    // an earlier one, so two of these should not overlap.
    class RecordingLogger : public juce::Logger
    {
    public:
        RecordingLogger()  { juce::Logger::setCurrentLogger (this); }
        ~RecordingLogger() override { juce::Logger::setCurrentLogger (nullptr); }

        void logMessage (const juce::String& message) override { lines.add (message); }

        juce::StringArray lines;
    };

    class PluginResourcesTest : public ::testing::Test
    {
    public:
        PluginResourcesTest()
        {
            systemFolder.createDirectory();
            // Must equal the version the code under test reports as its own, or initialise refuses
            // with a version message; the failure texts below quote the same 1.1.9.
            writeInstallationInfo (systemFolder, installationInfo ("1.1.9"));
            // The error text is static and outlives any one object, so text left by an earlier
            // test is cleared here.
            PluginResources::lastInitialisationError() = {};
        }

        static PluginResources::Settings restoring()
        {
            return PluginResources::Settings().withPresetSlotsPerBank (0).withRestoreUserDatabase (true);
        }

        const qs::test::TemporaryFolder temporary { "qs_resources" };
        const juce::File userBase = temporary.getChildFile ("user");
        const juce::File systemBase = temporary.getChildFile ("system");
        const juce::File userFolder = userBase.getChildFile (zt::identity::dataSubfolder);
        const juce::File systemFolder = systemBase.getChildFile (zt::identity::dataSubfolder);
        const zt::PlatformFolders::ScopedOverride folders { userBase, systemBase };
    };
}

TEST_F (PluginResourcesTest, FoldersFollowTheSettingsAndTheSeam)
{
    PluginResources resources { PluginResources::Settings() };
    EXPECT_EQ (resources.getUserFolder(), userFolder);
    EXPECT_EQ (resources.getSystemFolder(), systemFolder);
    EXPECT_EQ (resources.getSharedFolder(), juce::File());

    auto shared = PluginResources::Settings();
    shared.useSharedFolder = true;
    PluginResources sharing { shared };
    EXPECT_EQ (sharing.getSharedFolder(),
               zt::PlatformFolders::getSharedDocumentsFolder().getChildFile (zt::identity::dataSubfolder));

    const auto defaults = PluginResources::Settings();
    EXPECT_EQ (defaults.presetSlotsPerBank, 128);
    EXPECT_FALSE (defaults.restoreUserDatabase);
    EXPECT_TRUE (defaults.checkInstallation);
    EXPECT_EQ (defaults.factoryDatabaseName, "factory-presets.db");
    EXPECT_EQ (defaults.userDatabaseName, "presets.db");
}

TEST_F (PluginResourcesTest, WithoutOverrideTheFoldersComeFromTheProgramAndXdg)
{
    // Empty files put the fixture's override out of action for this test, so the real lookup runs.
    const zt::PlatformFolders::ScopedOverride none { {}, {} };
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    // For a program at /opt/x/bin/app this gives /opt/x/share: up to bin, then the neighbour of
    // bin.
    EXPECT_EQ (zt::PlatformFolders::getSystemDataFolder(), program.getParentDirectory().getSiblingFile ("share"));

    // Only paths are computed here; nothing is created.
    const auto* previous = std::getenv ("XDG_DATA_HOME");
    // Copied now, because the pointer from getenv may no longer be valid once setenv has run.
    // Later the pointer is only compared with null, to tell an unset variable from an empty one.
    const juce::String saved (previous != nullptr ? previous : "");

    setenv ("XDG_DATA_HOME", "/srv/xdg-data", 1);
    EXPECT_EQ (zt::PlatformFolders::getUserDataFolder(), juce::File ("/srv/xdg-data"));

    // The XDG rules accept absolute paths only, so a relative value counts as unset and the
    // default under the home folder applies.
    setenv ("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ (zt::PlatformFolders::getUserDataFolder(), zt::getUserHomeFolder().getChildFile (".local/share"));

    unsetenv ("XDG_DATA_HOME");
    EXPECT_EQ (zt::PlatformFolders::getUserDataFolder(), zt::getUserHomeFolder().getChildFile (".local/share"));

    // If the variable was unset at the start, the unsetenv above has already put that back. The
    // checks are EXPECTs, so this line is reached even when one fails.
    if (previous != nullptr)
        setenv ("XDG_DATA_HOME", saved.toRawUTF8(), 1);
}

TEST_F (PluginResourcesTest, InitialisationFailuresLeaveTheirTextAndNothingBuilt)
{
    // One way to spoil a valid setup and the text it must leave. The text is a function because
    // some messages contain paths of the running fixture.
    struct FailureCase
    {
        const char* name;
        std::function<void (PluginResourcesTest&)> arrange;
        std::function<juce::String (PluginResourcesTest&)> expectedError;
    };

    const auto corrupted = [] (PluginResourcesTest&) -> juce::String
    {
        return "Installation seems to be corrupted.\nRe-run the installer to fix the problem.";
    };

    // In the version cases the message names the installer of the higher version: with 1.2.0
    // installed it is 1.2.0, with 1.1.0 it is 1.1.9. An absent attribute counts as an empty
    // version, older than 1.1.9, which leaves the gap before the full stop in that text.
    const FailureCase cases[] =
    {
        { "missing system folder",
          [] (PluginResourcesTest& t) { t.systemBase.deleteRecursively(); },
          [] (PluginResourcesTest& t)
          {
              return "Unable to access this folder:\n" + t.systemFolder.getFullPathName()
                   + "\nRepeat installation to fix the problem";
          } },
        { "missing installation-info.xml",
          [] (PluginResourcesTest& t) { t.systemFolder.getChildFile ("installation-info.xml").deleteFile(); },
          corrupted },
        { "garbled installation-info.xml",
          [] (PluginResourcesTest& t) { writeInstallationInfo (t.systemFolder, "installedVersion = 1.1.9\n"); },
          corrupted },
        { "newer version installed",
          [] (PluginResourcesTest& t) { writeInstallationInfo (t.systemFolder, installationInfo ("1.2.0")); },
          [] (PluginResourcesTest&) -> juce::String
          {
              return "Qor Sorvalen cannot be loaded because this is version 1.1.9, while the latest version installed"
                     " on your system is 1.2.0.\n\nRun the Qor Sorvalen 1.2.0 installer to fix the problem.";
          } },
        { "older version installed",
          [] (PluginResourcesTest& t) { writeInstallationInfo (t.systemFolder, installationInfo ("1.1.0")); },
          [] (PluginResourcesTest&) -> juce::String
          {
              return "Qor Sorvalen cannot be loaded because this is version 1.1.9, while the latest version installed"
                     " on your system is 1.1.0.\n\nRun the Qor Sorvalen 1.1.9 installer to fix the problem.";
          } },
        { "version attribute absent",
          [] (PluginResourcesTest& t) { writeInstallationInfo (t.systemFolder, "<installation/>"); },
          [] (PluginResourcesTest&) -> juce::String
          {
              return "Qor Sorvalen cannot be loaded because this is version 1.1.9, while the latest version installed"
                     " on your system is .\n\nRun the Qor Sorvalen 1.1.9 installer to fix the problem.";
          } },
        { "user folder cannot be created",
          // A file where a parent folder must be: no modal question, and root cannot write there either.
          [] (PluginResourcesTest& t) { ASSERT_TRUE (t.userBase.replaceWithText ("not a folder")); },
          [] (PluginResourcesTest& t) { return "Unable to create or access this folder:\n" + t.userFolder.getFullPathName(); } },
    };

    for (const auto& failure : cases)
    {
        SCOPED_TRACE (failure.name);
        // The cases build on nothing from one another: the tree is wiped and a valid installation
        // put back, so only the fault from arrange remains.
        temporary.getFolder().deleteRecursively();
        systemFolder.createDirectory();
        writeInstallationInfo (systemFolder, installationInfo ("1.1.9"));
        failure.arrange (*this);

        PluginResources resources { restoring() };
        EXPECT_FALSE (resources.initialise());
        EXPECT_FALSE (resources.isInitialised());
        EXPECT_EQ (PluginResources::lastInitialisationError(), failure.expectedError (*this));
        EXPECT_EQ (resources.getStuffRepository(), nullptr);
        EXPECT_EQ (resources.getPreferences(), nullptr);
        EXPECT_EQ (resources.getUserPresetManager(), nullptr);
        EXPECT_EQ (resources.getFactoryPresetManager(), nullptr);
    }
}

TEST_F (PluginResourcesTest, InstallationCheckCanBeTurnedOff)
{
    // The same deletion makes initialise fail in the test above; here the file is not asked for.
    systemFolder.getChildFile ("installation-info.xml").deleteFile();
    auto settings = PluginResources::Settings();
    settings.checkInstallation = false;

    PluginResources resources { settings };
    EXPECT_TRUE (resources.initialise());
}

TEST_F (PluginResourcesTest, ARefusedArchiveDeletesTheRepositoryAndStops)
{
    // Plays a plugin whose archive is refused. loadResources sets the error text itself, and
    // initialise has to pass it on unchanged. The flag shows whether the later look-and-feel step
    // was reached.
    struct RefusingResources : PluginResources
    {
        using PluginResources::PluginResources;

        bool loadResources (zt::StuffRepository&) override
        {
            lastInitialisationError() = "unable to load: archive";
            return false;
        }

        void createLookAndFeel (zt::StuffRepository&) override { lookAndFeelCreated = true; }

        bool lookAndFeelCreated = false;
    };

    RefusingResources resources { restoring() };
    EXPECT_FALSE (resources.initialise());
    EXPECT_EQ (PluginResources::lastInitialisationError(), "unable to load: archive");
    EXPECT_EQ (resources.getStuffRepository(), nullptr);
    EXPECT_EQ (resources.getPreferences(), nullptr);
    EXPECT_FALSE (resources.lookAndFeelCreated);
    EXPECT_FALSE (userFolder.getChildFile ("preferences.xml").exists());
}

TEST_F (PluginResourcesTest, SuccessBuildsEveryPartOnceAndWritesThePreferences)
{
    // Logs each hook as it runs. loadResources is not overridden, so the base class version runs
    // and has to succeed in a system folder that holds only the installation file.
    struct CountingResources : PluginResources
    {
        using PluginResources::PluginResources;

        void resourcesLoaded (zt::StuffRepository&) override       { calls.add ("resourcesLoaded"); }
        void createLookAndFeel (zt::StuffRepository&) override     { calls.add ("createLookAndFeel"); }
        void addPreferences (zt::PreferencesSet& set) override
        {
            calls.add ("addPreferences");
            set.add (0x2000000, "showScribbles", true, true);
        }
        bool finalCheck() override                                 { calls.add ("finalCheck"); return true; }

        juce::StringArray calls;
    };

    CountingResources resources { PluginResources::Settings() };
    ASSERT_TRUE (resources.initialise());
    EXPECT_TRUE (resources.isInitialised());
    // Subclasses can count on this order: resources are loaded before the look and feel is made,
    // and finalCheck comes last.
    EXPECT_EQ (resources.calls.joinIntoString (","), "resourcesLoaded,createLookAndFeel,addPreferences,finalCheck");
    EXPECT_TRUE (userFolder.isDirectory());
    EXPECT_EQ (resources.getCatalog(), nullptr);
    ASSERT_NE (resources.getStuffRepository(), nullptr);

    auto* preferences = resources.getPreferences();
    ASSERT_NE (preferences, nullptr);
    EXPECT_EQ (preferences->get (PluginResources::confirmOverwritingPresetId), juce::var (true));
    EXPECT_EQ (preferences->get (PluginResources::confirmLosingChangesId), juce::var (true));
    EXPECT_TRUE (preferences->get (PluginResources::lastDialogDirectoryId).isString());
    EXPECT_EQ (preferences->get (PluginResources::showTooltipsId), juce::var (true));

    // Read from disk while resources is still alive, so the file must come from initialise and not
    // from the save on destruction.
    const auto stored = juce::parseXML (userFolder.getChildFile ("preferences.xml"));
    ASSERT_NE (stored, nullptr);
    juce::StringArray keys;
    for (auto* value : stored->getChildWithTagNameIterator ("VALUE"))
        keys.add (value->getStringAttribute ("name"));
    keys.sort (false);
    EXPECT_EQ (keys.joinIntoString (","), "confirmLosingChanges,confirmOverwritingPreset,lastDialogDirectory,showScribbles,showTooltips");

    // No factory file: its manager exists, closed; a missing user file is created empty and opened.
    ASSERT_NE (resources.getFactoryPresetManager(), nullptr);
    EXPECT_FALSE (resources.getFactoryPresetManager()->isOpen());
    ASSERT_NE (resources.getUserPresetManager(), nullptr);
    EXPECT_TRUE (resources.getUserPresetManager()->isWritable());
    EXPECT_EQ (resources.getUserPresetManager()->getNumBanks(), 0);
    EXPECT_EQ (resources.getUserPresetManager()->getSlotsPerBank(), 128);

    // Kept to show that a second initialise replaces nothing. That call returns false although the
    // resources remain initialised, so callers must ask isInitialised to tell it from a failure.
    // The four hook calls are those of the first run.
    auto* repository = resources.getStuffRepository();
    auto* userManager = resources.getUserPresetManager();
    EXPECT_FALSE (resources.initialise());
    EXPECT_EQ (resources.calls.size(), 4);
    EXPECT_EQ (resources.getStuffRepository(), repository);
    EXPECT_EQ (resources.getUserPresetManager(), userManager);
    EXPECT_TRUE (resources.isInitialised());
}

TEST_F (PluginResourcesTest, AFailedFinalCheckLeavesTheResourcesUninitialised)
{
    struct FailingCheck : PluginResources
    {
        using PluginResources::PluginResources;
        bool finalCheck() override { return false; }
    };

    FailingCheck resources { PluginResources::Settings() };
    EXPECT_FALSE (resources.initialise());
    EXPECT_FALSE (resources.isInitialised());
}

TEST_F (PluginResourcesTest, StoredPreferencesAreLoadedBeforeTheFirstSave)
{
    userFolder.createDirectory();
    // The default for showTooltips is true. A false afterwards can only come from this file, and a
    // save before the load would have overwritten it.
    ASSERT_TRUE (userFolder.getChildFile ("preferences.xml").replaceWithText (
        "<?xml version=\"1.0\"?>\n<PROPERTIES><VALUE name=\"showTooltips\" val=\"false\"/></PROPERTIES>\n"));

    PluginResources resources { PluginResources::Settings() };
    ASSERT_TRUE (resources.initialise());
    EXPECT_EQ (resources.getPreferences()->get (PluginResources::showTooltipsId), juce::var (false));
}

TEST_F (PluginResourcesTest, AnEmptyOrMissingUserDatabaseIsRestoredFromTheFactoryOne)
{
    writeFactoryDatabase (systemFolder.getChildFile ("factory-presets.db"));
    const auto userFile = userFolder.getChildFile ("presets.db");

    for (const bool emptyFile : { true, false })
    {
        SCOPED_TRACE (emptyFile ? "empty file" : "missing file");
        // Removes the database restored in the pass before. The resources of that pass were
        // destroyed at the end of the loop body, so their manager is already gone.
        userFolder.deleteRecursively();

        if (emptyFile)
        {
            userFolder.createDirectory();
            ASSERT_TRUE (userFile.create());
            ASSERT_EQ (userFile.getSize(), 0);
        }

        PluginResources resources { restoring() };
        ASSERT_TRUE (resources.initialise());

        auto* user = resources.getUserPresetManager();
        ASSERT_TRUE (user->isWritable());
        ASSERT_EQ (user->getNumBanks(), 1);
        EXPECT_EQ (user->getBankName (0), "Factory");
        EXPECT_EQ (user->getPresetName (0, 0), "First");
        // restoring() asks for 0 slots, so this comes from the settings and not from the default
        // of 128.
        EXPECT_EQ (user->getSlotsPerBank(), 0);

        auto* factory = resources.getFactoryPresetManager();
        EXPECT_TRUE (factory->isOpen());
        EXPECT_FALSE (factory->isWritable());
        EXPECT_EQ (factory->getNumBanks(), 1);
    }
}

TEST_F (PluginResourcesTest, ANonEmptyUserDatabaseIsLeftAlone)
{
    writeFactoryDatabase (systemFolder.getChildFile ("factory-presets.db"));
    userFolder.createDirectory();
    const auto userFile = userFolder.getChildFile ("presets.db");
    ASSERT_TRUE (zt::PresetManager::createDatabase (userFile));
    {
        // Scoped so that the manager is gone before the resources open the file.
        zt::PresetManager manager ("Qor Sorvalen", 0, userFile);
        ASSERT_TRUE (manager.open (true, false));
        // Its user version says it already holds this version's factory banks.
        ASSERT_TRUE (manager.writeUserVersion (zt::PresetManager::currentVersionCode));
        // Two banks against the factory's one, with other names, so a restore or a merge would
        // show in the count or the names.
        ASSERT_TRUE (manager.insertBank (0, "Mine", {}, false));
        ASSERT_TRUE (manager.insertBank (1, "Also mine", {}, false));
    }

    PluginResources resources { restoring() };
    ASSERT_TRUE (resources.initialise());
    auto* user = resources.getUserPresetManager();
    ASSERT_EQ (user->getNumBanks(), 2);
    EXPECT_EQ (user->getBankName (0), "Mine");
    EXPECT_EQ (user->getBankName (1), "Also mine");
}

TEST_F (PluginResourcesTest, WithoutRestoreOrFactoryTheUserDatabaseStartsEmpty)
{
    writeFactoryDatabase (systemFolder.getChildFile ("factory-presets.db"));
    const auto userFile = userFolder.getChildFile ("presets.db");

    {
        // The factory file is present, so the empty result shows that the setting alone decides.
        // The block ends the resources before their database is deleted below.
        PluginResources resources { PluginResources::Settings() };
        ASSERT_TRUE (resources.initialise());
        EXPECT_TRUE (resources.getUserPresetManager()->isWritable());
        EXPECT_EQ (resources.getUserPresetManager()->getNumBanks(), 0);
    }

    // Restore on but nothing to restore from: logged, and the file gets the schema.
    systemFolder.getChildFile ("factory-presets.db").deleteFile();
    userFile.deleteFile();
    // A zero-byte file counts as needing a restore, so the attempt is made and fails for want of a
    // factory file.
    ASSERT_TRUE (userFile.create());

    // Declared before the resources so that it hears initialise and outlives everything they log
    // while being destroyed.
    RecordingLogger logger;
    PluginResources resources { restoring() };
    ASSERT_TRUE (resources.initialise());
    EXPECT_TRUE (logger.lines.contains ("Failed restoring the user preset database: " + userFile.getFullPathName()))
        << logger.lines.joinIntoString ("\n");
    EXPECT_TRUE (resources.getUserPresetManager()->isWritable());
    EXPECT_EQ (resources.getUserPresetManager()->getNumBanks(), 0);
    EXPECT_FALSE (resources.getFactoryPresetManager()->isOpen());
}

TEST_F (PluginResourcesTest, TheFirstResourcesAreTheInstanceUntilTheyGo)
{
    ASSERT_EQ (PluginResources::getInstance(), nullptr);
    {
        PluginResources first { PluginResources::Settings() };
        EXPECT_EQ (PluginResources::getInstance(), &first);
        {
            // A second object neither takes over the instance nor clears it when destroyed; only
            // the end of the first one does.
            PluginResources second { PluginResources::Settings() };
            EXPECT_EQ (PluginResources::getInstance(), &first);
        }
        EXPECT_EQ (PluginResources::getInstance(), &first);
    }
    EXPECT_EQ (PluginResources::getInstance(), nullptr);
}

TEST_F (PluginResourcesTest, PreferencesChangedLaterAreSavedWhenTheResourcesGo)
{
    {
        // No save is called here: the end of the block destroys the resources, and that has to
        // write the change.
        PluginResources resources { PluginResources::Settings() };
        ASSERT_TRUE (resources.initialise());
        resources.getPreferences()->set (PluginResources::showTooltipsId, false, -1, false);
    }

    // A new object has only the file to read from, and the default is true, so false proves the
    // change was saved.
    PluginResources again { PluginResources::Settings() };
    ASSERT_TRUE (again.initialise());
    EXPECT_EQ (again.getPreferences()->get (PluginResources::showTooltipsId), juce::var (false));
}

// A preferences file the program cannot read, whole or in one value, is kept
// aside and told once; the defaults take its place and the next start is silent.
TEST_F (PluginResourcesTest, DamagedPreferencesAreKeptAsideAndToldOnce)
{
    struct ScaledResources : PluginResources
    {
        using PluginResources::PluginResources;
        void addPreferences (zt::PreferencesSet& set) override { set.add (0x2000001, "userScalePercent", 100, true); }
    };

    const auto valueFile = [] (const juce::String& key, const std::string& value)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES><VALUE name=\"showTooltips\" val=\"false\"/>"
               "<VALUE name=\"" + key.toStdString() + "\" val=\"" + value + "\"/></PROPERTIES>\n";
    };
    const auto deepJson = juce::String::repeatedString ("[", 100000).toStdString();
    const auto utf16 = [] (const std::string& text)
    {
        std::string bytes ("\xff\xfe");

        for (const auto c : text)
            bytes += { c, '\0' };

        return bytes;
    };

    const struct
    {
        const char* what;
        std::string bytes;
        juce::StringArray resetKeys; // empty: the whole file is set aside
    } cases[] {
        { "bytes that are not UTF-8 in a value", valueFile ("lastDialogDirectory", "/tmp/\xff\xfe"), {} },
        { "UTF-16", utf16 (valueFile ("userScalePercent", "150")), {} },
        { "an element after text", "<PROPERTIES><VALUE name=\"userScalePercent\">text<a/></VALUE></PROPERTIES>", {} },
        { "30000 nested levels", "<PROPERTIES>" + juce::String::repeatedString ("<VALUE>", 30000).toStdString() + "</PROPERTIES>", {} },
        { "userScalePercent nested 100000 deep", valueFile ("userScalePercent", deepJson), { "userScalePercent" } },
        { "lastDialogDirectory nested 100000 deep", valueFile ("lastDialogDirectory", deepJson), { "lastDialogDirectory" } },
    };

    const auto file = userFolder.getChildFile ("preferences.xml");
    const auto kept = file.getSiblingFile ("preferences.xml.damaged");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        userFolder.deleteRecursively();
        userFolder.createDirectory();
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));
        zt::StartupNotices::takeAll();

        {
            ScaledResources resources { PluginResources::Settings() };
            ASSERT_TRUE (resources.initialise());
            EXPECT_EQ (resources.getPreferences()->get (0x2000001), juce::var (100));
            EXPECT_EQ (resources.getPreferences()->get (PluginResources::showTooltipsId),
                       juce::var (c.resetKeys.isEmpty())) << "a value that was sound is kept";

            const auto notices = zt::StartupNotices::takeAll();
            ASSERT_EQ (notices.size(), 1u);
            EXPECT_EQ (notices[0].title, "Qor Sorvalen error");
            const auto& text = notices[0].text;
            EXPECT_TRUE (c.resetKeys.isEmpty() ? text.startsWith ("The preferences could not be read, so the defaults are used.")
                                               : text.contains ("back at their defaults: " + c.resetKeys.joinIntoString (", ") + "."))
                << text;
            EXPECT_TRUE (text.contains ("kept as:\n" + kept.getFullPathName())) << text;

            juce::MemoryBlock keptBytes;
            ASSERT_TRUE (kept.loadFileAsData (keptBytes));
            EXPECT_EQ (keptBytes, juce::MemoryBlock (c.bytes.data(), c.bytes.size())) << "kept as it was";
        }

        ScaledResources next { PluginResources::Settings() };
        ASSERT_TRUE (next.initialise());
        EXPECT_TRUE (zt::StartupNotices::takeAll().empty()) << "the next start is sound";
    }
}
