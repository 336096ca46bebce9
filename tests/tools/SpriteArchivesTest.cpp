// The sprite archives the build staged with qs_make_sprites, checked against
// the generated header and the inventory the editor relies on.
#include "ProductAssetFiles.h"

#include <juce_cryptography/juce_cryptography.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
    const juce::File assetsFolder (juce::String (QS_STAGED_SYSTEM_DIR) + "/assets_box");

    juce::File stagedFile (const qs::generated::ProductAssetFile& asset)
    {
        return assetsFolder.getChildFile (asset.group).getChildFile (juce::String (asset.digest) + ".box");
    }

    const qs::generated::ProductAssetFile* findAsset (const juce::String& group)
    {
        for (const auto& asset : qs::generated::productAssetFiles)
            if (group == asset.group)
                return &asset;

        return nullptr;
    }

    // The archive's images by name (scale suffix and extension removed), decoded.
    struct Contents
    {
        std::map<juce::String, juce::Image> images;
        std::map<juce::String, juce::MemoryBlock> typefaces;
        juce::StringArray entryNames;
    };

    Contents readArchive (const juce::File& file)
    {
        Contents contents;
        juce::ZipFile zip (file);

        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            const auto name = zip.getEntry (i)->filename;
            contents.entryNames.add (name);
            std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (i));

            if (stream == nullptr)
                continue;

            if (name.endsWith (".png"))
                contents.images[name.upToLastOccurrenceOf ("@", false, false)] = juce::ImageFileFormat::loadFrom (*stream);
            else if (name.endsWith (".typeface"))
                stream->readIntoMemoryBlock (contents.typefaces[name.upToLastOccurrenceOf (".", false, false)]);
        }

        return contents;
    }

    int countFrames (const Contents& contents)
    {
        int frames = 0;

        while (contents.images.count (juce::String (frames)) != 0)
            ++frames;

        return frames;
    }

    juce::Rectangle<int> logicalBounds (const juce::Image& image)
    {
        return { image.getWidth() / 2, image.getHeight() / 2 };
    }
}

TEST (SpriteArchives, HeaderNamesTwelveDistinctGroupsInRegistrationOrder)
{
    const juce::StringArray expected { "big_switch", "scribble", "bg", "black_180/dry", "black_180/level", "black_180/wet",
                                       "black_180/meter", "white_361/dry", "white_361/comp", "white_361/cassette",
                                       "white_361/level", "white_361/wet" };
    juce::StringArray groups;

    for (const auto& asset : qs::generated::productAssetFiles)
    {
        groups.add (asset.group);
        const juce::String digest (asset.digest);
        EXPECT_EQ (digest.length(), 32) << asset.group;
        EXPECT_TRUE (digest.containsOnly ("0123456789abcdef")) << asset.group;
    }

    EXPECT_EQ (groups, expected);
}

// What the registry checks at start-up: the staged file's size and MD5 are
// the header's, and no archive of an earlier build is left beside it.
TEST (SpriteArchives, StagedFilesMatchTheHeaderAndStandAlone)
{
    for (const auto& asset : qs::generated::productAssetFiles)
    {
        const auto file = stagedFile (asset);
        ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
        EXPECT_EQ (file.getSize(), (juce::int64) asset.size) << asset.group;
        EXPECT_EQ (juce::MD5 (file).toHexString(), juce::String (asset.digest)) << asset.group;

        const auto boxes = file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.box");
        EXPECT_EQ (boxes.size(), 1) << asset.group;
    }

    EXPECT_TRUE (assetsFolder.getSiblingFile ("LICENSE-Kristi.txt").existsAsFile());
}

// Every image the editor looks up, in the logical size it lays out with.
TEST (SpriteArchives, ArchivesHoldTheImagesAndFramesTheEditorUses)
{
    struct Case
    {
        const char* group;
        int frames;                  // -1: at least 2
        juce::Rectangle<int> size;   // of the frames or of every named image
        std::vector<const char*> images;
    };

    const Case cases[]
    {
        { "big_switch", 0, { 61, 101 }, { "up", "down" } },
        { "bg", 0, { 930, 541 }, { "white_361", "black_180" } },
        { "black_180/dry", 101, { 109, 89 }, {} },
        { "black_180/level", 101, { 109, 89 }, {} },
        { "black_180/wet", 101, { 109, 89 }, {} },
        { "black_180/meter", 23, { 248, 16 }, {} },
        { "white_361/dry", 101, { 109, 89 }, {} },
        { "white_361/comp", 101, { 109, 89 }, {} },
        { "white_361/cassette", -1, { 272, 55 }, {} },
        { "white_361/level", 101, { 109, 89 }, {} },
        { "white_361/wet", 101, { 109, 89 }, {} },
    };

    for (const auto& c : cases)
    {
        const auto* asset = findAsset (c.group);
        ASSERT_NE (asset, nullptr) << c.group;
        const auto contents = readArchive (stagedFile (*asset));

        // Every image is drawn at 2x; the editor divides by the suffix.
        for (const auto& name : contents.entryNames)
            EXPECT_TRUE (! name.endsWith (".png") || name.endsWith ("@2x.png")) << c.group << " " << name;

        for (const auto& [name, image] : contents.images)
        {
            ASSERT_TRUE (image.isValid()) << c.group << " " << name;
            EXPECT_EQ (image.getWidth() % 2 + image.getHeight() % 2, 0) << c.group << " " << name;
            EXPECT_EQ (logicalBounds (image), c.size) << c.group << " " << name;
        }

        const auto frames = countFrames (contents);

        if (c.frames < 0)
            EXPECT_GE (frames, 2) << c.group;
        else
            EXPECT_EQ (frames, c.frames) << c.group;

        for (const auto* name : c.images)
            EXPECT_EQ (contents.images.count (name), 1u) << c.group << " " << name;
    }
}

// Knobs are transparent around their body: the panel shows through at the corners.
TEST (SpriteArchives, KnobFramesAreClearAtTheCornersAndDifferAlongTheTravel)
{
    for (const auto* group : { "black_180/dry", "white_361/dry", "white_361/comp" })
    {
        const auto contents = readArchive (stagedFile (*findAsset (group)));
        const auto& first = contents.images.at ("0");
        const auto& last = contents.images.at ("100");

        for (const auto& corner : { juce::Point<int> (0, 0), juce::Point<int> (first.getWidth() - 1, 0),
                                    juce::Point<int> (0, first.getHeight() - 1), juce::Point<int> (first.getWidth() - 1, first.getHeight() - 1) })
            EXPECT_EQ (first.getPixelAt (corner.x, corner.y).getAlpha(), 0) << group;

        // The body is opaque at the axis, and the pointer has moved between the ends.
        EXPECT_EQ (first.getPixelAt (first.getWidth() / 2, first.getHeight() / 2).getAlpha(), 255) << group;
        int differing = 0;

        for (int y = 0; y < first.getHeight(); ++y)
            for (int x = 0; x < first.getWidth(); ++x)
                differing += first.getPixelAt (x, y) != last.getPixelAt (x, y) ? 1 : 0;

        EXPECT_GT (differing, 200) << group;
    }
}

// The meter lights from the left: frame 0 dark, each frame one segment more.
TEST (SpriteArchives, MeterFramesLightOneSegmentMoreEachFromTheLeft)
{
    const auto contents = readArchive (stagedFile (*findAsset ("black_180/meter")));
    const auto brightness = [] (const juce::Image& image, int logicalX)
    {
        return image.getPixelAt (logicalX * 2, image.getHeight() / 2).getBrightness();
    };

    // Sampled at the middle of the first and last segments.
    const int firstSegment = 7, lastSegment = 241;
    const auto& dark = contents.images.at ("0");
    const auto& one = contents.images.at ("1");
    const auto& full = contents.images.at ("22");

    EXPECT_GT (brightness (one, firstSegment), brightness (dark, firstSegment) + 0.3f);
    EXPECT_NEAR (brightness (one, lastSegment), brightness (dark, lastSegment), 0.01f);
    EXPECT_GT (brightness (full, lastSegment), brightness (dark, lastSegment) + 0.3f);
}

// The cassette's click button is a child of its sprite: a mask must let the
// click area (6, 4, 255, 45) through, or the switch is dead.
TEST (SpriteArchives, CassetteMaskIsOpaqueOverTheClickArea)
{
    const auto contents = readArchive (stagedFile (*findAsset ("white_361/cassette")));
    const auto mask = contents.images.find ("_hit_test");

    if (mask == contents.images.end())
        GTEST_SKIP() << "no mask: every point of the sprite is hittable";

    const juce::Rectangle<int> clickArea (6 * 2, 4 * 2, 255 * 2, 45 * 2);
    int clear = 0;

    for (int y = clickArea.getY(); y < clickArea.getBottom(); ++y)
        for (int x = clickArea.getX(); x < clickArea.getRight(); ++x)
            clear += mask->second.getPixelAt (x, y).getAlpha() == 255 ? 0 : 1;

    EXPECT_EQ (clear, 0);
}

TEST (SpriteArchives, TapePiecesShareOneHeightAndTheMiddleTiles)
{
    const auto contents = readArchive (stagedFile (*findAsset ("scribble")));
    const auto& start = contents.images.at ("tape_start");
    const auto& middle = contents.images.at ("tape_mid");
    const auto& end = contents.images.at ("tape_end");

    EXPECT_EQ (logicalBounds (start).getHeight(), 42);
    EXPECT_EQ (logicalBounds (middle).getHeight(), 42);
    EXPECT_EQ (logicalBounds (end).getHeight(), 42);
    EXPECT_GE (logicalBounds (middle).getWidth(), 2);

    // Tiled with one pixel of overlap: every column of the middle is the same.
    for (int y = 0; y < middle.getHeight(); ++y)
        for (int x = 1; x < middle.getWidth(); ++x)
            ASSERT_EQ (middle.getPixelAt (x, y), middle.getPixelAt (0, y)) << x << ", " << y;
}

// The handwriting keeps the font's own glyphs beyond ASCII, and only those:
// a character the font lacks must not come back as its placeholder box.
TEST (SpriteArchives, ScribbleTypefaceHasTheFontsRealGlyphsOnly)
{
    const auto contents = readArchive (stagedFile (*findAsset ("scribble")));
    ASSERT_EQ (contents.typefaces.count ("Marker Felt Thin"), 1u);

    // Tells which characters the stream itself holds: a custom typeface asks
    // loadGlyphIfPossible only for those it lacks (and then falls back on
    // another font, which is what the program wants for them).
    struct ProbeTypeface : juce::CustomTypeface
    {
        using juce::CustomTypeface::CustomTypeface;

        bool loadGlyphIfPossible (juce::juce_wchar c) override
        {
            lacking.insert ((int) c);
            return false;
        }

        bool holds (int c)
        {
            lacking.clear();
            juce::Path outline;
            getOutlineForGlyph (c, outline);
            return lacking.count (c) == 0 && ! outline.isEmpty();
        }

        std::set<int> lacking;
    };

    juce::MemoryInputStream stream (contents.typefaces.at ("Marker Felt Thin"), false);
    ProbeTypeface typeface (stream);
    EXPECT_EQ (typeface.getName(), "Marker Felt Thin");

    for (const int c : { 0x41, 0x7a, 0x37, 0xe9, 0xc4, 0xdf, 0xbd, 0x131, 0x2026, 0x201c })
        EXPECT_TRUE (typeface.holds (c)) << std::hex << c;

    // Missing from the font, between characters it has: no stand-in.
    for (const int c : { 0xa0, 0xad, 0x100, 0x20ac, 0x4e00 })
        EXPECT_FALSE (typeface.holds (c)) << std::hex << c;

    EXPECT_GT (typeface.getStringWidth ("Vocals"), 1.0f);
}

namespace
{
    double luminance (juce::Colour c)
    {
        const auto linear = [] (float v) { return v <= 0.04045f ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear (c.getFloatRed()) + 0.7152 * linear (c.getFloatGreen()) + 0.0722 * linear (c.getFloatBlue());
    }

    double contrast (double a, double b)
    {
        return (juce::jmax (a, b) + 0.05) / (juce::jmin (a, b) + 0.05);
    }

    /** The contrast of the text in the area (the pixel farthest from the
        plate) to the plate under it (the area's median), and the height in
        image pixels of the rows that hold text at 3:1 or more. */
    std::pair<double, int> measureText (const juce::Image& panel, juce::Rectangle<int> logicalArea)
    {
        const auto area = logicalArea * 2;
        std::vector<double> levels;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                levels.push_back (luminance (panel.getPixelAt (x, y)));

        auto sorted = levels;
        std::nth_element (sorted.begin(), sorted.begin() + (long) sorted.size() / 2, sorted.end());
        const auto plate = sorted[sorted.size() / 2];

        auto best = 1.0;
        int firstRow = -1, lastRow = -1;

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto ratio = contrast (luminance (panel.getPixelAt (x, y)), plate);
                best = juce::jmax (best, ratio);

                if (ratio >= 3.0)
                {
                    firstRow = firstRow < 0 ? y : firstRow;
                    lastRow = y;
                }
            }
        }

        return { best, firstRow < 0 ? 0 : lastRow - firstRow + 1 };
    }
}

// Every printed text that tells something (scales, axes, captions, the
// panels' labels) stands out from the plate under it by at least 4.5:1 and is
// at least 6.5 pixels high (capitals) at 100 % zoom; only the maker's name may stay subtle.
TEST (SpriteArchives, InformativeTextIsReadableOnBothPanels)
{
    struct Case { const char* panel; const char* what; juce::Rectangle<int> area; };
    const Case cases[] = {
        { "white_361", "knob scale 50", { 198, 31, 22, 16 } },
        { "white_361", "knob scale 100", { 225, 108, 28, 16 } },
        { "white_361", "axis 1k", { 502, 414, 26, 16 } },
        { "white_361", "axis 20k Hz", { 828, 414, 44, 16 } },
        { "white_361", "band caption", { 78, 432, 160, 18 } },
        { "white_361", "noise stressor caption", { 700, 432, 152, 18 } },
        { "white_361", "band name HIGH", { 676, 295, 44, 16 } },
        { "white_361", "channels", { 800, 510, 92, 18 } },
        { "white_361", "model description", { 640, 230, 236, 16 } },
        { "black_180", "knob scale 50", { 251, 31, 22, 16 } },
        { "black_180", "meter scale -24", { 664, 40, 28, 16 } },
        { "black_180", "graph title", { 78, 271, 200, 18 } },
        { "black_180", "axis INPUT", { 436, 420, 56, 17 } },
        { "black_180", "ratio 1 : 1", { 236, 395, 44, 17 } },
    };

    const auto* asset = findAsset ("bg");
    ASSERT_NE (asset, nullptr);
    const auto contents = readArchive (stagedFile (*asset));

    for (const auto& c : cases)
    {
        ASSERT_EQ (contents.images.count (c.panel), 1u) << c.panel;
        const auto [ratio, height] = measureText (contents.images.at (c.panel), c.area);
        EXPECT_GE (ratio, 4.5) << c.panel << " " << c.what;
        EXPECT_GE (height, 13) << c.panel << " " << c.what << ": rows at 2x";
    }
}
