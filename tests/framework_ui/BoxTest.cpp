/*
 * Checks the archive reader end to end: entries are built in memory, written as a ZIP to a
 * temporary folder and read back through a Box, and images are told apart by the colour of their
 * top-left pixel. Several tests delete the archive before asking for a frame: one that still has
 * its colour was decoded earlier and kept, and one that comes back empty had been released or
 * never decoded. Where a test waits for the preload thread or the release timer, it runs the
 * message loop for a limited time.
 */
#include "framework_ui/Box.h"
#include "tests/framework_ui/BoxTestSupport.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

using qs::test::BoxEntry;
using qs::test::colourOf;
using qs::test::pngOf;
using qs::test::topLeftOf;

namespace
{
    // Glyphs of a serialised CustomTypeface: one square "A".
    juce::MemoryBlock typefaceData (const juce::String& name)
    {
        // The glyph spans x 0.1 to 0.6 and y -0.6 to 0, so it stands on the baseline. The name
        // passed in is what later shows which of two typefaces was read.
        juce::CustomTypeface typeface;
        typeface.setCharacteristics (name, 0.8f, false, false, ' ');
        juce::Path square;
        square.addRectangle (0.1f, -0.6f, 0.5f, 0.6f);
        typeface.addGlyph ('A', square, 0.7f);

        juce::MemoryOutputStream out;
        typeface.writeToStream (out);
        return out.getMemoryBlock();
    }

    // The stream's start up to its glyph count, then that count and nothing more.
    juce::MemoryBlock typefaceClaimingGlyphs (int glyphCount)
    {
        juce::MemoryOutputStream out;
        {
            // The inner block ends the compressor before the result is taken: its destructor
            // writes the last compressed bytes to out, and without them the stream would be cut
            // short.
            juce::GZIPCompressorOutputStream gzip (out);
            gzip.writeString ("Damaged");
            gzip.writeBool (false);
            gzip.writeBool (false);
            gzip.writeFloat (0.8f);
            gzip.writeShort (' ');
            // No glyph data follows, so a count above zero claims more than the stream holds.
            gzip.writeInt (glyphCount);
        }
        return out.getMemoryBlock();
    }

    juce::MemoryBlock truncated (const juce::MemoryBlock& data, size_t size)
    {
        // The limit keeps the copy inside the data when size is larger than the block.
        return { data.getData(), juce::jmin (size, data.getSize()) };
    }

    class BoxTest : public ::testing::Test
    {
    protected:
        // A test that opens two boxes needs two names, because writing to the same name replaces
        // the earlier file.
        juce::File write (const std::vector<BoxEntry>& entries, const juce::String& name = "test.box")
        {
            return qs::test::writeBox (folder.getChildFile (name), entries);
        }

        qs::test::TemporaryFolder folder { "qs_box_test" };
    };
}

TEST_F (BoxTest, FramesAreTheDigitImagesInNumericOrder)
{
    // The entries are out of order on purpose. Archive order would give 10, 2, 0, 1 and text order
    // 0, 1, 10, 2, so only sorting by number gives 0, 1, 2, 10.
    zt::box::Box box (write ({
        { "10@2x.png", pngOf (colourOf (10)) },
        { "knob@2x.png", pngOf (colourOf (99)) },
        { "2@2x.png", pngOf (colourOf (2)) },
        { "0@2x.png", pngOf (colourOf (0)) },
        { "1@2x.png", pngOf (colourOf (1)) },
        { "@2x.png", pngOf (colourOf (50)) },    // only a suffix: no frame number
        { "3a@2x.png", pngOf (colourOf (51)) },  // not digits only
        { "icon.svg", juce::MemoryBlock ("<svg/>", 6) },
        { "notes.txt", juce::MemoryBlock ("hello", 5) },
    }));

    ASSERT_EQ (box.getNumFrames(), 4);

    // getFrame takes the position among the frames found, not the number in the name: index 3 is
    // the image named 10. Gaps in the numbering leave no empty frames.
    const int expectedFrames[] = { 0, 1, 2, 10 };

    for (int index = 0; index < 4; ++index)
        EXPECT_EQ (topLeftOf (box.getFrame (index).getImage()), colourOf (expectedFrames[index])) << index;

    for (const auto outside : { -1, 4, 1000 })
        EXPECT_TRUE (box.getFrame (outside).isNull()) << outside;

    // Frames are images too, by their name without suffix and extension.
    EXPECT_EQ (topLeftOf (box.getImage ("10").getImage()), colourOf (10));
    // An image whose name is not a number can be reached by name only. Entries that are not PNGs
    // give no image, and the scale suffix is not part of the name to ask for.
    EXPECT_EQ (topLeftOf (box.getImage ("knob").getImage()), colourOf (99));
    EXPECT_TRUE (box.getImage ("icon").isNull());
    EXPECT_TRUE (box.getImage ("notes").isNull());
    EXPECT_TRUE (box.getImage ("knob@2x").isNull());
}

TEST_F (BoxTest, ImagesCarryTheScaleOfTheirSuffix)
{
    zt::box::Box box (write ({
        { "wide@2x.png", pngOf (colourOf (1), 8, 4) },
        { "single@1x.png", pngOf (colourOf (2), 8, 4) },
        { "plain.png", pngOf (colourOf (3), 8, 4) },      // no suffix: one pixel per unit
        { "odd@2X.png", pngOf (colourOf (4), 8, 4) },     // not a valid suffix either
        { "Shout@2x.PNG", pngOf (colourOf (5), 8, 4) },   // the extension in any case
    }));

    struct Case
    {
        const char* name;
        int scale, width, height;
    };

    // All pictures have 8 x 4 pixels, so the bounds differ by scale alone: at scale 2 they are 4 x
    // 2 units, at scale 1 they stay 8 x 4. An invalid suffix such as "@2X" is still dropped from
    // the name.
    const Case cases[] = {
        { "wide", 2, 4, 2 }, { "single", 1, 8, 4 }, { "plain", 1, 8, 4 }, { "odd", 1, 8, 4 }, { "Shout", 2, 4, 2 },
    };

    for (const auto& testCase : cases)
    {
        const auto image = box.getImage (testCase.name);
        ASSERT_FALSE (image.isNull()) << testCase.name;
        EXPECT_EQ (image.getScale(), testCase.scale) << testCase.name;
        EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (testCase.width, testCase.height)) << testCase.name;
    }
}

TEST_F (BoxTest, TheLastImageOfANameWinsAndTheFirstTypeface)
{
    zt::box::Box box (write ({
        { "knob@1x.png", pngOf (colourOf (1)) },
        { "5@2x.png", pngOf (colourOf (2)) },
        { "knob@2x.png", pngOf (colourOf (3)) },
        { "05@2x.png", pngOf (colourOf (4)) },   // the same frame number as "5"
        { "Face.typeface", typefaceData ("First") },
        { "Face.typeface", typefaceData ("Second") },
    }));

    const auto knob = box.getImage ("knob");
    // The later entry replaces the picture and its scale together: colour 3 comes with scale 2,
    // not with the 1 of the first "knob".
    EXPECT_EQ (topLeftOf (knob.getImage()), colourOf (3));
    EXPECT_EQ (knob.getScale(), 2);

    // "5" and "05" both give frame number 5, so they share one place and the later entry holds it.
    ASSERT_EQ (box.getNumFrames(), 1);
    EXPECT_EQ (topLeftOf (box.getFrame (0).getImage()), colourOf (4));

    const auto face = box.getTypeface ("Face");
    ASSERT_NE (face, nullptr);
    // Typefaces go the other way round: a later entry of the same name does not replace the first.
    EXPECT_EQ (face->getName(), "First");
}

TEST_F (BoxTest, EncipheredEntriesAreReadLikePlainOnes)
{
    zt::box::Box box (write ({
        { "0@2x.png.rc4", qs::test::enciphered (pngOf (colourOf (7))) },
        { "tape_mid@2x.png.RC4", qs::test::enciphered (pngOf (colourOf (8))) },
        { "Marker Felt Thin.typeface.rc4", qs::test::enciphered (typefaceData ("Marker Felt Thin")) },
        { "1@2x.png", qs::test::enciphered (pngOf (colourOf (9))) },  // enciphered, but not marked so
    }));

    // Frames are counted by their entry names. The unmarked frame 1 therefore counts, but its
    // bytes are taken as they stand, do not decode as a PNG and give an empty image.
    ASSERT_EQ (box.getNumFrames(), 2);
    EXPECT_EQ (topLeftOf (box.getFrame (0).getImage()), colourOf (7));
    EXPECT_EQ (box.getFrame (0).getScale(), 2);
    // This entry ends in ".RC4", so the mark is recognised in capitals too, and both it and the
    // scale suffix are gone from the name.
    EXPECT_EQ (topLeftOf (box.getImage ("tape_mid").getImage()), colourOf (8));
    EXPECT_TRUE (box.getFrame (1).isNull());

    const auto face = box.getTypeface ("Marker Felt Thin");
    ASSERT_NE (face, nullptr);
    EXPECT_EQ (face->getName(), "Marker Felt Thin");
}

TEST_F (BoxTest, TypefacesAreBuiltOnlyFromSoundEntries)
{
    const auto sound = typefaceData ("Sound");
    const auto header = typefaceClaimingGlyphs (0);

    zt::box::Box box (write ({
        { "Sound.typeface", sound },
        { "Huge.typeface", typefaceClaimingGlyphs (std::numeric_limits<int>::max()) },
        { "Negative.typeface", typefaceClaimingGlyphs (-1) },
        { "Cut.typeface", truncated (sound, sound.getSize() / 2) },
        { "Garbage.typeface", juce::MemoryBlock ("not a typeface at all", 21) },
        { "Empty.typeface", {} },
    }));

    const auto face = box.getTypeface ("Sound");
    ASSERT_NE (face, nullptr);
    juce::Path glyph;
    // Asking for the outline shows that the glyphs were read and not just the name at the start of
    // the stream.
    face->getOutlineForGlyph ('A', glyph);
    EXPECT_FALSE (glyph.isEmpty());

    // The streams fail in different ways: a glyph count far too large, a negative one, data cut in
    // half, data that was never compressed, and no data. Each has to give null rather than a
    // partly filled typeface, the same answer as for a name the archive does not hold.
    for (const auto* name : { "Huge", "Negative", "Cut", "Garbage", "Empty", "Missing" })
        EXPECT_EQ (box.getTypeface (name), nullptr) << name;
}

TEST_F (BoxTest, AMissingOrDamagedFileGivesAnEmptyBox)
{
    const auto notAZip = folder.getChildFile ("garbage.box");
    notAZip.replaceWithText ("this is not a ZIP archive");

    // The cases are no file, a path where nothing exists, a file that is not a ZIP, and a folder.
    for (const auto& file : { juce::File(), folder.getChildFile ("missing.box"), notAZip, folder.getFolder() })
    {
        zt::box::Box box (file);
        // Preloading a box without frames must be harmless and must not leave it reporting that it
        // is still preloading.
        box.preloadFrames (zt::box::Box::preloadAllAtOnce);

        EXPECT_EQ (box.getNumFrames(), 0) << file.getFullPathName();
        EXPECT_TRUE (box.getFrame (0).isNull());
        EXPECT_TRUE (box.getImage ("knob").isNull());
        EXPECT_EQ (box.getTypeface ("Marker Felt Thin"), nullptr);
        EXPECT_TRUE (box.getHitTestMask().isNull());
        // Without a mask every point counts as hit, so a box that failed to open still takes
        // clicks.
        EXPECT_TRUE (box.isHitAt (3, 3));
        EXPECT_FALSE (box.isPreloading());
        box.releaseIdleFrames();
    }
}

TEST_F (BoxTest, AnUndecodableImageStaysEmpty)
{
    auto entries = qs::test::frameEntries (2);
    entries.push_back ({ "2@2x.png", juce::MemoryBlock ("no PNG", 6) });
    zt::box::Box box (write (entries));

    // The bad entry is counted because its name is a frame number. Its place stays in the order
    // and gives an empty image, also when it is asked for again after a release.
    ASSERT_EQ (box.getNumFrames(), 3);
    EXPECT_FALSE (box.getFrame (1).isNull());
    EXPECT_TRUE (box.getFrame (2).isNull());
    box.releaseIdleFrames();
    EXPECT_TRUE (box.getFrame (2).isNull());
}

TEST_F (BoxTest, TheHitTestMaskIsDecodedAtOnce)
{
    juce::Image mask (juce::Image::ARGB, 8, 4, true);
    mask.clear ({ 0, 0, 4, 4 }, juce::Colours::white);  // the left half of the 4 x 2 logical mask
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (mask, png);

    const auto file = write ({ { "_hit_test@2x.png", png.getMemoryBlock() }, { "0@2x.png", pngOf (colourOf (0)) } });
    zt::box::Box box (file);
    ASSERT_TRUE (file.deleteFile());  // what was decoded when the box opened stays

    EXPECT_EQ (box.getHitTestMask().getBounds(), juce::Rectangle<int> (4, 2));
    EXPECT_TRUE (box.isHitAt (0, 0));
    EXPECT_TRUE (box.isHitAt (1, 1));
    // Points are in logical units. At scale 2, x 1 starts at pixel 2 in the white half, while x 2
    // starts at pixel 4, the first transparent one.
    EXPECT_FALSE (box.isHitAt (2, 0));
    EXPECT_FALSE (box.isHitAt (3, 1));
    // A point outside an existing mask is a miss, unlike in the box without a mask below, where
    // any point is a hit.
    EXPECT_FALSE (box.isHitAt (9, 9));

    zt::box::Box without (write (qs::test::frameEntries (1), "plain.box"));
    EXPECT_TRUE (without.getHitTestMask().isNull());
    EXPECT_TRUE (without.isHitAt (100, 100));
}

// Frames decoded in the background stay with the box: removing its file
// afterwards shows which frames were decoded before.
TEST_F (BoxTest, PreloadingAtOnceDecodesEveryFrame)
{
    const auto file = write (qs::test::frameEntries (20));
    zt::box::Box box (file);
    box.preloadFrames (zt::box::Box::preloadAllAtOnce);

    // The file may only go once preloading is over, as a frame not yet decoded would then come
    // back empty and fail the colour check.
    ASSERT_TRUE (qs::test::runMessageLoopUntil ([&] { return ! box.isPreloading(); }, 10000));
    ASSERT_TRUE (file.deleteFile());

    for (int index = 0; index < 20; ++index)
        EXPECT_EQ (topLeftOf (box.getFrame (index).getImage()), colourOf (index)) << index;
}

TEST_F (BoxTest, PreloadingAfterTheFirstFrameWaitsForIt)
{
    const auto file = write (qs::test::frameEntries (20));
    zt::box::Box box (file);
    box.preloadFrames (zt::box::Box::preloadAfterFirstFrame);
    box.preloadFrames (zt::box::Box::preloadAllAtOnce);  // the first mode stays

    // Nothing has asked for a frame yet, so the box must still be waiting after this pause. Had
    // the second call changed the mode, 20 tiny frames would normally be decoded by now.
    qs::test::runMessageLoopFor (200);
    EXPECT_TRUE (box.isPreloading());

    // Any frame sets the preload going, not just frame 0.
    EXPECT_EQ (topLeftOf (box.getFrame (5).getImage()), colourOf (5));
    ASSERT_TRUE (qs::test::runMessageLoopUntil ([&] { return ! box.isPreloading(); }, 10000));
    ASSERT_TRUE (file.deleteFile());

    for (int index = 0; index < 20; ++index)
        EXPECT_EQ (topLeftOf (box.getFrame (index).getImage()), colourOf (index)) << index;
}

// A thread that outlives the stop timeout would be killed by force, which
// JUCE writes to the log.
TEST_F (BoxTest, DestroyingABoxStopsItsPreloadThread)
{
    struct LogCapture : juce::Logger
    {
        void logMessage (const juce::String& message) override { messages.add (message); }
        juce::StringArray messages;
    } log;

    juce::Logger::setCurrentLogger (&log);

    {
        // In this box the thread is still waiting for a first frame that never comes, so the
        // destructor has to wake it up to end it.
        zt::box::Box waiting (write (qs::test::frameEntries (3), "waiting.box"));
        waiting.preloadFrames (zt::box::Box::preloadAfterFirstFrame);
        qs::test::runMessageLoopFor (50);
        ASSERT_TRUE (waiting.isPreloading());
    }

    {
        // In this box the thread is meant to be busy when the destructor runs: 300 frames of 256 x
        // 256 pixels are far more work than the short pause allows for.
        std::vector<BoxEntry> large;

        for (int n = 0; n < 300; ++n)
            large.push_back ({ juce::String (n) + "@2x.png", pngOf (colourOf (n % 256), 256, 256) });

        zt::box::Box loading (write (large, "loading.box"));
        loading.preloadFrames (zt::box::Box::preloadAllAtOnce);
        qs::test::runMessageLoopFor (20);
    }

    juce::Logger::setCurrentLogger (nullptr);
    // Both boxes are destroyed by now, so whatever their destructors logged is in the list.
    EXPECT_TRUE (log.messages.isEmpty()) << log.messages.joinIntoString ("\n");
}

TEST_F (BoxTest, ReleasingIdleFramesKeepsTheHeldOnes)
{
    const auto file = write (qs::test::frameEntries (3));
    zt::box::Box box (file);

    // The copy kept here is what makes frame 1 count as in use. The results of the next two calls
    // are dropped at once, which leaves frames 0 and 2 idle.
    const auto held = box.getFrame (1);
    box.getFrame (0);
    box.getFrame (2);

    box.releaseIdleFrames();
    // Deleting the archive after the release stops idle frames from being decoded again, so the
    // checks below see only what the box still keeps.
    ASSERT_TRUE (file.deleteFile());

    EXPECT_TRUE (box.getFrame (0).isNull());
    EXPECT_EQ (topLeftOf (box.getFrame (1).getImage()), colourOf (1));
    EXPECT_TRUE (box.getFrame (2).isNull());
}

TEST_F (BoxTest, TheReleaseTimerReleasesIdleFrames)
{
    const auto file = write (qs::test::frameEntries (2));
    zt::box::Box box (file);
    box.getFrame (0);

    box.startReleaseTimer (30);
    // The loop runs much longer than the timer's interval of 30. The test never releases frames
    // itself, so an empty frame 0 afterwards is the timer's work.
    qs::test::runMessageLoopFor (200);
    ASSERT_TRUE (file.deleteFile());
    EXPECT_TRUE (box.getFrame (0).isNull());
}

// The message thread releases and asks for frames while the preload thread
// stores them: every frame still comes back whole.
TEST_F (BoxTest, ReleasingWhilePreloadingLosesNoFrame)
{
    zt::box::Box box (write (qs::test::frameEntries (200)));
    box.preloadFrames (zt::box::Box::preloadAllAtOnce);

    // The archive stays in place here, so a released frame can be decoded again on request. The
    // message loop is not run, so the end of preloading has to show without it.
    while (box.isPreloading())
    {
        box.releaseIdleFrames();
        EXPECT_EQ (topLeftOf (box.getFrame (7).getImage()), colourOf (7));
    }

    for (int index = 0; index < 200; ++index)
        ASSERT_EQ (topLeftOf (box.getFrame (index).getImage()), colourOf (index)) << index;
}
