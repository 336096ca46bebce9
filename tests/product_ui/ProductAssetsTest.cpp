/*
 * Runs the check of the installed asset archives and the getters that open them against the staged
 * files. The fixture copies the staged archives into a temporary system folder and points the
 * platform folders there, so a test may delete or alter them. Answers about archives outlive the
 * files themselves, so the verifying tests start from a ScopedBoxFilesReset, held by the fixture
 * or by the test. The expected records come from the generated list, and single archives are
 * looked up by their group.
 */
#include "product_ui/ProductAssets.h"

#include "framework/resources/PlatformFolders.h"
#include "framework/resources/PluginResources.h"
#include "framework_ui/BoxFiles.h"
#include "framework_ui/BoxSpriteComponent.h"
#include "tests/support/TemporaryFolder.h"

#include "ProductAssetFiles.h"
#include "ProductIdentity.h"

#include <gtest/gtest.h>

namespace
{
    // QS_STAGE_DIR must expand to a string literal, because "/share" is joined to it by the
    // compiler.
    const juce::File stagedSystemData { QS_STAGE_DIR "/share" };
    const juce::String productFolder { zt::identity::dataSubfolder };

    // The records as the asset tool describes the installed archives.
    std::vector<ProductAsset> installedAssets()
    {
        std::vector<ProductAsset> assets;

        // The digest is also the file name: group "white_361/wet" with digest d becomes
        // "white_361/wet/d.box".
        for (const auto& file : qs::generated::productAssetFiles)
            assets.push_back ({ juce::String (file.group) + "/" + file.digest + ".box", file.size, file.digest });

        return assets;
    }

    // Compares the whole path before the last slash, so "white_361/wet" matches but "wet" alone
    // does not. The result refers into the given vector and is valid only as long as that vector.
    const ProductAsset& assetOf (const std::vector<ProductAsset>& assets, const juce::String& group)
    {
        for (const auto& asset : assets)
            if (asset.relativePath.upToLastOccurrenceOf ("/", false, false) == group)
                return asset;

        // A reference cannot say "not found", so a misspelt group ends the test with an exception
        // that names it.
        throw std::runtime_error ("no archive of group " + group.toStdString());
    }

    // A copy of the staged archives in a temporary system folder, with the
    // resources and a fresh box folder pointing there.
    class ProductAssetsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The members are built before SetUp runs, so the folder override already stands when
            // the copy arrives. A failed ASSERT here keeps the test body from running.
            const auto staged = stagedSystemData.getChildFile (productFolder).getChildFile ("assets_box");
            ASSERT_TRUE (staged.isDirectory()) << staged.getFullPathName();
            ASSERT_TRUE (staged.copyDirectoryTo (boxFolder()));
        }

        juce::File boxFolder() const { return temporary.getChildFile ("system").getChildFile (productFolder).getChildFile ("assets_box"); }
        juce::File fileOf (const ProductAsset& asset) const { return boxFolder().getChildFile (asset.relativePath); }

        // The declaration order matters from here on: folders takes its paths from temporary, and
        // resources is built under that override. Destruction runs in reverse, so the temporary
        // folder goes after both.
        const std::vector<ProductAsset> assets = installedAssets();
        zt::box::ScopedBoxFilesReset freshBoxFiles;
        qs::test::TemporaryFolder temporary { "qs_product_assets_test" };
        zt::PlatformFolders::ScopedOverride folders { temporary.getChildFile ("user"), temporary.getChildFile ("system") };
        zt::PluginResources resources { zt::PluginResources::Settings() };
    };
}

TEST_F (ProductAssetsTest, TheInstalledArchivesVerifyAndAreReadOnce)
{
    EXPECT_TRUE (verifyProductAssets());

    // With every archive deleted, the second success can only come from the remembered answers.
    for (const auto& asset : assets)
        ASSERT_TRUE (fileOf (asset).deleteFile());

    EXPECT_TRUE (verifyProductAssets());
}

// Whether an archive was checked shows once the files are gone: a checked
// one keeps its answer, an unchecked one now fails.
TEST_F (ProductAssetsTest, TheCheckStopsAtTheFirstArchiveThatFails)
{
    struct Case
    {
        const char* missing;
        int checkedBefore;
    };

    // checkedBefore is the number of archives that pass before the missing one is reached: none
    // before scribble, eleven before white_361/wet.
    for (const auto& testCase : { Case { "scribble", 0 }, Case { "white_361/wet", 11 } })
    {
        // Each case gets its own reset and folders, nested over the fixture's. Without the reset,
        // answers from the case before would be counted in this one.
        const zt::box::ScopedBoxFilesReset fresh;
        const qs::test::TemporaryFolder other { "qs_product_assets_case" };
        const zt::PlatformFolders::ScopedOverride otherFolders (other.getChildFile ("user"), other.getChildFile ("system"));
        const auto caseBoxFolder = other.getChildFile ("system").getChildFile (productFolder).getChildFile ("assets_box");
        ASSERT_TRUE (boxFolder().copyDirectoryTo (caseBoxFolder));
        ASSERT_TRUE (caseBoxFolder.getChildFile (assetOf (assets, testCase.missing).relativePath).deleteFile());

        EXPECT_FALSE (verifyProductAssets()) << testCase.missing;

        ASSERT_TRUE (caseBoxFolder.deleteRecursively());
        int checked = 0;

        // The archive that was missing adds nothing to the count either, as it never got a good
        // answer.
        for (const auto& asset : assets)
            checked += zt::box::verifyBoxFile (&asset) ? 1 : 0;

        EXPECT_EQ (checked, testCase.checkedBefore) << testCase.missing;
    }
}

TEST_F (ProductAssetsTest, AnAlteredArchiveOfTheRightSizeFails)
{
    const auto meter = fileOf (assetOf (assets, "black_180/meter"));
    juce::MemoryBlock content;
    ASSERT_TRUE (meter.loadFileAsData (content));
    // Flipping the lowest bit always changes the byte and leaves the length alone, so a check of
    // the size would not notice.
    static_cast<char*> (content.getData())[content.getSize() / 2] ^= 0x01;
    ASSERT_TRUE (meter.replaceWithData (content.getData(), content.getSize()));

    EXPECT_FALSE (verifyProductAssets());
}

TEST (ProductAssets, NothingVerifiesWithoutResources)
{
    const zt::box::ScopedBoxFilesReset fresh;
    // This test does without the fixture, so no resources object may be left over from another
    // test; the result below would mean nothing otherwise.
    ASSERT_EQ (zt::PluginResources::getInstance(), nullptr);
    EXPECT_FALSE (verifyProductAssets());
}

// The getters keep their boxes for the whole process: this is the one test
// of this program that opens them, on the staged archives themselves.
TEST (ProductAssets, EveryGetterOpensItsInstalledArchive)
{
    const zt::box::ScopedBoxFilesReset fresh;
    const qs::test::TemporaryFolder user { "qs_product_assets_user" };
    // The system folder is the staged one, not a copy: the boxes stay open after this test, and a
    // temporary folder would be deleted under them.
    const zt::PlatformFolders::ScopedOverride folders (user.getFolder(), stagedSystemData);
    const zt::PluginResources resources { zt::PluginResources::Settings() };
    ASSERT_TRUE (verifyProductAssets());

    struct Knob
    {
        // A pointer to the getter, not its box, so that the loop can call it twice and see the
        // same box come back.
        zt::box::Box* (*getter)();
        const char* name;
    };

    const Knob knobs[] = {
        { getBlack180DryAssetBox, "black_180/dry" }, { getBlack180LevelAssetBox, "black_180/level" },
        { getBlack180WetAssetBox, "black_180/wet" }, { getWhite361DryAssetBox, "white_361/dry" },
        { getWhite361CompAssetBox, "white_361/comp" }, { getWhite361LevelAssetBox, "white_361/level" },
        { getWhite361WetAssetBox, "white_361/wet" },
    };

    for (const auto& knob : knobs)
    {
        auto* box = knob.getter();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box, knob.getter());
        EXPECT_GT (box->getNumFrames(), 1) << knob.name;
        EXPECT_EQ (box->getFrame (0).getBounds(), juce::Rectangle<int> (109, 89)) << knob.name;
        // First and last frame stand for the whole strip; together with the count above, the last
        // one is a different frame.
        EXPECT_EQ (box->getFrame (box->getNumFrames() - 1).getBounds(), juce::Rectangle<int> (109, 89)) << knob.name;
    }

    EXPECT_EQ (getBgAssetBox()->getImage ("white_361").getBounds(), juce::Rectangle<int> (930, 541));
    EXPECT_EQ (getBgAssetBox()->getImage ("black_180").getBounds(), juce::Rectangle<int> (930, 541));

    for (const auto* name : { "up", "down" })
        EXPECT_EQ (getBigSwitchAssetBox()->getImage (name).getBounds(), juce::Rectangle<int> (61, 101)) << name;

    // 23 frames are numbered 0 to 22, so frame 22 is the last.
    EXPECT_EQ (getBlack180MeterAssetBox()->getNumFrames(), 23);
    EXPECT_EQ (getBlack180MeterAssetBox()->getFrame (22).getBounds(), juce::Rectangle<int> (248, 16));

    auto* scribble = getScribbleAssetBox();
    // The three tape pieces are held to the height of tape_start instead of a fixed number: the
    // artwork may change height as long as all three agree and stay at 17 or more.
    const auto tapeHeight = scribble->getImage ("tape_start").getHeight();
    EXPECT_GE (tapeHeight, 17);
    EXPECT_GE (scribble->getImage ("tape_mid").getWidth(), 2);

    for (const auto* name : { "tape_start", "tape_mid", "tape_end" })
        EXPECT_EQ (scribble->getImage (name).getHeight(), tapeHeight) << name;

    const auto marker = scribble->getTypeface ("Marker Felt Thin");
    ASSERT_NE (marker, nullptr);

    // Two ASCII letters and two beyond ASCII, e acute (0xe9) and sharp s (0xdf). An empty outline
    // means the face lacks the glyph.
    for (const auto character : { (juce::juce_wchar) 'A', (juce::juce_wchar) 'z', (juce::juce_wchar) 0xe9, (juce::juce_wchar) 0xdf })
    {
        juce::Path glyph;
        marker->getOutlineForGlyph ((int) character, glyph);
        EXPECT_FALSE (glyph.isEmpty()) << (int) character;
    }

    auto* cassette = getWhite361CassetteAssetBox();
    EXPECT_GE (cassette->getNumFrames(), 2);
    EXPECT_EQ (cassette->getFrame (0).getBounds(), juce::Rectangle<int> (272, 55));
}

// The cassette's click button lies inside its sprite: a mask that is not
// opaque over the click area would leave the switch dead there.
TEST (ProductAssets, TheCassetteTakesClicksOverItsWholeClickArea)
{
    // Opens its own box from the file and leaves the getters alone, since theirs stay for the
    // whole process. The temporary vector lives until the end of this statement, long enough for
    // the path taken from it.
    zt::box::Box cassette (stagedSystemData.getChildFile (productFolder).getChildFile ("assets_box")
                               .getChildFile (assetOf (installedAssets(), "white_361/cassette").relativePath));
    ASSERT_GT (cassette.getNumFrames(), 0);

    juce::Component panel;
    panel.setBounds (0, 0, 930, 541);
    // getComponentAt finds nothing in an invisible component, so the panel is made visible
    // although it is in no window.
    panel.setVisible (true);

    zt::box::SpriteComponent sprite (&cassette, zt::box::Box::preloadAfterFirstFrame);
    // The same 272 x 55 as the cassette's frames, so one mask pixel lies on one component pixel.
    sprite.setBounds (577, 43, 272, 55);
    panel.addAndMakeVisible (sprite);

    juce::TextButton clickArea;
    // Relative to the sprite. It ends at x = 261 and y = 49, inside the 272 x 55 sprite.
    const juce::Rectangle<int> area (6, 4, 255, 45);
    clickArea.setBounds (area);
    sprite.addAndMakeVisible (clickArea);

    int missed = 0;

    // Asks the panel, so the sprite's own hit test takes part: area pixel (6, 4) is looked up at
    // (583, 47). Misses are summed to give one failure instead of up to 11475.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            missed += panel.getComponentAt (577 + x, 43 + y) == &clickArea ? 0 : 1;

    EXPECT_EQ (missed, 0);
}
