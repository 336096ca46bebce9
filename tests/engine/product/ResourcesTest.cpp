// The product resources over the installed data the build staged: archive,
// installation info and factory presets, with the user folder in a
// temporary folder.
#include "engine/product/Catalog.h"
#include "engine/product/QorsResources.h"
#include "engine/product/Resources.h"
#include "engine/product/Setup.h"
#include "framework/core/PluginFactories.h"
#include "framework/presets/PresetManager.h"
#include "framework/resources/PlatformFolders.h"
#include "framework/resources/PreferencesSet.h"
#include "framework/resources/StuffRepository.h"
#include "framework/util/Folders.h"
#include "tests/support/TemporaryFolder.h"

#include "ProductIdentity.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
    // Tests read this tree in place; one that changes a file works on the copy from
    // copyStagedSystemFolder.
    const juce::File stagedShare (juce::String (QS_STAGE_DIR) + "/share");

    juce::File productFolder (const juce::File& base)
    {
        return base.getChildFile (zt::identity::dataSubfolder);
    }

    class ResourcesTest : public ::testing::Test
    {
    public:
        ResourcesTest()
        {
            // The error is static and outlives a test, so it is cleared here; otherwise a message
            // from an earlier test could be taken for one of this test.
            zt::PluginResources::lastInitialisationError() = {};
        }

        /** A copy of the staged system folder that a test may damage. */
        juce::File copyStagedSystemFolder()
        {
            // Returns the product's folder inside systemBase, not systemBase itself, so callers
            // find the files directly in it while the folder override takes systemBase. The copy
            // is checked with EXPECT because gtest's ASSERT macros need a function that returns
            // void.
            const auto copy = productFolder (systemBase);
            EXPECT_TRUE (productFolder (stagedShare).copyDirectoryTo (copy));
            return copy;
        }

        // Has to stay ahead of the other members: userBase and systemBase are built from it, and
        // members are initialised in the order of their declaration.
        const qs::test::TemporaryFolder temporary { "qs_product_resources" };
        const juce::File userBase = temporary.getChildFile ("user");
        const juce::File systemBase = temporary.getChildFile ("share");
    };

    juce::StringArray presetNames (const zt::PresetManager& manager, int bank)
    {
        juce::StringArray names;

        for (int slot = 0; slot < manager.getNumPresets (bank); ++slot)
            names.add (manager.getPresetName (bank, slot));

        return names;
    }
}

TEST_F (ResourcesTest, TheStagedInstallationLoadsWithItsFactoryPresets)
{
    // Goes first because the folders have to be redirected before the resources look for their
    // files, and, being destroyed last, it still applies while the resources shut down.
    const zt::PlatformFolders::ScopedOverride folders { userBase, stagedShare };

    auto resources = createPluginResources();
    ASSERT_NE (resources, nullptr) << zt::PluginResources::lastInitialisationError();
    EXPECT_TRUE (resources->isInitialised());
    EXPECT_EQ (zt::PluginResources::getInstance(), resources.get());
    EXPECT_NE (dynamic_cast<Resources*> (resources.get()), nullptr);

    EXPECT_TRUE (resources->getStuffRepository()->containsObject ("/interface"));
    ASSERT_NE (resources->getCatalog(), nullptr);
    EXPECT_TRUE (resources->getCatalog()->hasEffect ("KX_SORVALEN"));

    auto* factory = resources->getFactoryPresetManager();
    ASSERT_TRUE (factory->isOpen());
    EXPECT_FALSE (factory->isWritable());
    EXPECT_EQ (factory->getSlotsPerBank(), 0);
    // One bank: the toolbar shows only the first bank of the user database.
    const juce::StringArray everyFactoryPreset {
        "Gentle Glue", "Parallel Punch", "Drum Smash", "Transparent Lift", "Bus Thickener",
        "Broadband Squeeze", "Dense Mix", "Bass Control", "Vocal Presence", "Air Lift",
        "Breathy Vocal", "Upfront Vocal", "Acoustic Sparkle", "Podcast Voice", "Smooth Narration"
    };
    ASSERT_EQ (factory->getNumBanks(), 1);
    EXPECT_EQ (presetNames (*factory, 0), everyFactoryPreset);

    // Every factory preset is a document this program loads as a preset.
    const auto setup = createPluginSetup();
    // Counts the presets that loaded, because the loops below would also pass without a single
    // check if the factory had no presets.
    int loadedPresets = 0;

    for (int bank = 0; bank < factory->getNumBanks(); ++bank)
    {
        for (int slot = 0; slot < factory->getNumPresets (bank); ++slot)
        {
            SCOPED_TRACE (factory->getPresetName (bank, slot));
            juce::MemoryBlock content;
            ASSERT_TRUE (factory->getPresetContent (bank, slot, content));
            // getXmlFromBinary accepts only the binary form that JUCE's copyXmlToBinary writes and
            // gives null for anything else, so an unreadable preset stops the test before the
            // document is dereferenced.
            const auto document = juce::AudioProcessor::getXmlFromBinary (content.getData(), (int) content.getSize());
            ASSERT_NE (document, nullptr);
            // The leading :: is needed in a fixture test: testing::Test has a member named Setup,
            // there to catch misspellings of SetUp, and it hides the global type. An empty string
            // from loadFromXml means success.
            EXPECT_EQ (setup->loadFromXml (*document, ::Setup::presetStateMode), "");
            ++loadedPresets;
        }
    }

    EXPECT_EQ (loadedPresets, everyFactoryPreset.size());

    // The user database was missing: it is restored from the factory one, with
    // every factory preset in the bank the toolbar shows, and already counts
    // the factory banks as copied.
    auto* user = resources->getUserPresetManager();
    ASSERT_TRUE (user->isWritable());
    EXPECT_EQ (user->getNumBanks(), 1);
    EXPECT_EQ (presetNames (*user, 0), everyFactoryPreset);
    EXPECT_EQ (user->getUserVersion(), zt::PresetManager::currentVersionCode);
    // The restored database already carries the current version code, so an update from the same
    // factory finds nothing to add and answers 0.
    EXPECT_EQ (user->updateFromFactory (*factory, zt::PresetManager::currentVersionCode, false), 0);
}

TEST_F (ResourcesTest, TheFamilyPreferencesAreStoredWithTheirDefaults)
{
    copyStagedSystemFolder();
    const zt::PlatformFolders::ScopedOverride folders { userBase, systemBase };

    auto resources = createPluginResources();
    ASSERT_NE (resources, nullptr) << zt::PluginResources::lastInitialisationError();

    auto* preferences = resources->getPreferences();
    EXPECT_EQ (preferences->get (QorsResources::showScribblesId), juce::var (true));
    EXPECT_EQ (preferences->get (QorsResources::userScalePercentId), juce::var (100));
    EXPECT_EQ (preferences->get (QorsResources::importExportDirectoryId),
               juce::var (zt::getUserDocumentsFolder().getFullPathName()));

    juce::StringPairArray stored;
    // Reading the file directly shows that the defaults were written to disk and not only held in
    // memory.
    const auto xml = juce::parseXML (productFolder (userBase).getChildFile ("preferences.xml"));
    ASSERT_NE (xml, nullptr);
    for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
        stored.set (value->getStringAttribute ("name"), value->getStringAttribute ("val"));

    EXPECT_EQ (stored["showScribbles"], "true");
    EXPECT_EQ (stored["userScalePercent"], "100");
    // Values are stored as JSON text: true and 100 read the same as plain text, but a path is
    // quoted and its backslashes are escaped, so it has to be parsed before the comparison.
    EXPECT_EQ (juce::JSON::fromString (stored["importExportDirectory"]), juce::var (zt::getUserDocumentsFolder().getFullPathName()));
    EXPECT_TRUE (stored.containsKey ("confirmOverwritingPreset"));
}

TEST_F (ResourcesTest, AMissingOrDamagedArchiveGivesNoResources)
{
    for (const bool damaged : { false, true })
    {
        SCOPED_TRACE (damaged ? "damaged" : "missing");
        // Each round starts from an untouched copy, so the deletion in the first round cannot
        // affect the second.
        systemBase.deleteRecursively();
        const auto systemFolder = copyStagedSystemFolder();
        const auto archive = systemFolder.getChildFile ("box_main.bin");

        if (damaged)
        {
            juce::MemoryBlock data;
            ASSERT_TRUE (archive.loadFileAsData (data));
            // Flipping one bit changes the content but leaves the archive's length as it was, so
            // the loader has to notice the damage from the bytes. The archive must be longer than
            // 100 bytes for this.
            static_cast<char*> (data.getData())[100] ^= 0x20;
            ASSERT_TRUE (archive.replaceWithData (data.getData(), data.getSize()));
        }
        else
        {
            ASSERT_TRUE (archive.deleteFile());
        }

        const zt::PlatformFolders::ScopedOverride folders { userBase, systemBase };
        // Both cases end alike: no object, an error that names the archive's full path, and no
        // instance left registered by the failed attempt.
        EXPECT_EQ (createPluginResources(), nullptr);
        EXPECT_EQ (zt::PluginResources::lastInitialisationError(), "unable to load: " + archive.getFullPathName());
        EXPECT_EQ (zt::PluginResources::getInstance(), nullptr);
    }
}

TEST_F (ResourcesTest, AFailedInstallationCheckGivesNoResources)
{
    const auto systemFolder = copyStagedSystemFolder();
    // The info file claims 1.2.0 while the program reports 1.1.9, and this mismatch alone has to
    // stop the loading. Only the start of the message is compared, so the rest of its text is left
    // open.
    ASSERT_TRUE (systemFolder.getChildFile ("installation-info.xml").replaceWithText ("<installation installedVersion=\"1.2.0\"/>"));
    const zt::PlatformFolders::ScopedOverride folders { userBase, systemBase };

    EXPECT_EQ (createPluginResources(), nullptr);
    EXPECT_TRUE (zt::PluginResources::lastInitialisationError().startsWith ("Qor Sorvalen cannot be loaded because this is version 1.1.9"));
}

TEST_F (ResourcesTest, TheStagedInstallationInfoNamesThisVersion)
{
    const auto xml = juce::parseXML (productFolder (stagedShare).getChildFile ("installation-info.xml"));
    ASSERT_NE (xml, nullptr);
    // A staged file with another version would fail the installation check, so the tests that load
    // the staged data depend on this equality.
    EXPECT_EQ (xml->getStringAttribute ("installedVersion"), zt::PluginResources::programVersion);
}
