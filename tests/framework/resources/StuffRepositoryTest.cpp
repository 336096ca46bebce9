/*
 * Builds small ZIP archives in memory, enciphers them and loads them into zt::StuffRepository to
 * check what can be looked up afterwards. The usual path runs from a list of entries through zipOf
 * and encipher into a temporary file, which loadArchive gets together with the MD5 digest of the
 * enciphered bytes and the key. Each accepted entry then reaches addItem under a key made from its
 * path, and the tests query images, points, rectangles, XML, drawables and typefaces by such keys.
 * Damaged entries are mixed in with good ones, since one bad entry must not spoil the rest of the
 * archive. The remaining tests cover the scale helpers and the ownership of added objects.
 */
#include "framework/resources/StuffRepository.h"

#include "framework/resources/Rc4Cipher.h"
#include "tests/framework/resources/TypefaceStreams.h"
#include "tests/support/TemporaryFolder.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

namespace
{
    const juce::File openSansRegular ("/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf");
    // Shared by encipher, as its default, and by the fixture's load(). Both have to use the same
    // key or the archive does not decipher.
    const unsigned char testKey[] = { 0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe,
                                      0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef };

    // One archive member before zipping. A name ending in a slash stands for a folder.
    struct Entry
    {
        juce::String name;
        juce::MemoryBlock data;
    };

    Entry textEntry (const juce::String& name, const juce::String& text)
    {
        // The byte count leaves out the terminating zero, so the entry holds the text alone.
        return { name, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()) };
    }

    Entry pngEntry (const juce::String& name, int width, int height)
    {
        // The content hardly matters: the image tests tell variants apart by their pixel size, so
        // each variant is given a different one.
        juce::Image image (juce::Image::ARGB, width, height, true);
        image.clear (image.getBounds(), juce::Colours::green);
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (image, png);
        return { name, png.getMemoryBlock() };
    }

    /** A PNG whose header chunk fails its checksum: JUCE's own loader crashed on it. */
    Entry damagedPngEntry (const juce::String& name, int width, int height)
    {
        auto entry = pngEntry (name, width, height);
        // Skips the 8-byte signature, the 4-byte length, the 4-byte chunk type and the 13 bytes of
        // header data, which lands at offset 29 on the first checksum byte. XOR with a non-zero
        // value is certain to change it, while the width and height stay readable.
        static_cast<char*> (entry.data.getData())[8 + 4 + 4 + 13] ^= 0x55;
        return entry;
    }

    Entry fileEntry (const juce::String& name, const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return { name, data };
    }

    // The sfnt header of a real font with its tables cut off.
    Entry truncatedFont (const juce::String& name)
    {
        auto entry = fileEntry (name, openSansRegular);
        entry.data.setSize (600);
        return entry;
    }

    // Entries are written in the order given, which the ordering test depends on. The builder
    // takes ownership of each stream, and the stream keeps its own copy of the bytes, so the
    // entries need not outlive the call. The fixed time keeps the clock out of the archive bytes.
    juce::MemoryBlock zipOf (const std::vector<Entry>& entries)
    {
        juce::ZipFile::Builder builder;

        for (const auto& entry : entries)
            builder.addEntry (new juce::MemoryInputStream (entry.data, true), 6, entry.name, juce::Time (2020, 0, 1, 12, 0));

        juce::MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }

    // RC4 combines the data with a key stream by XOR, so the same operation enciphers and
    // deciphers. The block is taken by value because process() works in place, and the caller's
    // plain data must stay intact.
    juce::MemoryBlock encipher (juce::MemoryBlock data, const void* key = testKey, size_t keyLength = sizeof (testKey))
    {
        zt::Rc4Cipher cipher (key, keyLength, 0);
        cipher.process (data.getData(), data.getSize());
        return data;
    }

    // Records what reaches addItem, in order, and still stores it.
    class RecordingRepository : public zt::StuffRepository
    {
    public:
        using zt::StuffRepository::StuffRepository;

        // loadArchive reaches this override through the virtual call, so the log shows the entries
        // in the order in which they are handed over. Passing them on to the base class keeps the
        // repository working as usual.
        void addItem (const juce::String& key, const juce::String& entryName, juce::InputStream& stream) override
        {
            calls.add (key + " <- " + entryName);
            zt::StuffRepository::addItem (key, entryName, stream);
        }

        juce::StringArray calls;
    };

    class StuffRepositoryArchive : public ::testing::Test
    {
    protected:
        // Writes the enciphered archive and loads it with its own digest.
        bool load (zt::StuffRepository& repository, const std::vector<Entry>& entries)
        {
            // The digest below is taken from these enciphered bytes, as they lie on disk, and not
            // from the ZIP inside.
            const auto stored = encipher (zipOf (entries));
            const auto file = write ("box.bin", stored);
            return repository.loadArchive (file, juce::MD5 (stored).toHexString(), testKey, sizeof (testKey));
        }

        // A file of the temporary folder holding exactly these bytes.
        juce::File write (const juce::String& name, const juce::MemoryBlock& data) const
        {
            const auto file = temporary.getChildFile (name);
            file.replaceWithData (data.getData(), data.getSize());
            return file;
        }

        const qs::test::TemporaryFolder temporary { "qs_repository" };
    };

    // Counts its own destruction in a counter owned by the test. The counter must outlive the
    // object, because the destructor writes to it.
    struct CountedObject
    {
        explicit CountedObject (int& counter) : deletions (counter) {}
        virtual ~CountedObject() { ++deletions; }
        int& deletions;
    };
}

TEST (StuffRepository, ParsesTheImageScaleSuffix)
{
    const std::vector<std::pair<const char*, int>> cases {
        { "images/knob@2x.png", 2 }, { "knob@1x.png", 1 }, { "a@b/knob@3x.jpeg", 3 },
        { "knob@2X.png", 0 }, { "knob@10x.png", 0 }, { "knob.png", 0 }, { "knob@2x", 2 },
        { "knob@x2.png", 0 }, { "knob@2xx.png", 0 }, { "", 0 },
    };

    for (const auto& [name, expected] : cases)
        EXPECT_EQ (zt::parseImageScaleSuffix (name), expected) << name;
}

TEST (StuffRepository, RescalesToTheCeilingOfTheScaledSize)
{
    juce::Image source (juce::Image::RGB, 5, 3, true);
    const auto doubled = zt::rescaleImage (source, 2.0f);
    EXPECT_EQ (doubled.getWidth(), 10);
    EXPECT_EQ (doubled.getHeight(), 6);
    EXPECT_EQ (doubled.getFormat(), juce::Image::RGB);

    // 5 * 0.5 = 2.5 becomes 3 and 3 * 0.5 = 1.5 becomes 2. Rounding up keeps a one-pixel image
    // from shrinking to nothing.
    const auto halved = zt::rescaleImage (source, 0.5f);
    EXPECT_EQ (halved.getWidth(), 3);
    EXPECT_EQ (halved.getHeight(), 2);
}

TEST_F (StuffRepositoryArchive, ChecksTheDigestOfTheStoredFileFirst)
{
    const auto stored = encipher (zipOf ({ textEntry ("layout/main.xml", "<main/>") }));
    const auto file = write ("box.bin", stored);
    const auto digest = juce::MD5 (stored).toHexString();

    {
        zt::StuffRepository repository (1.0);
        // The digest is the right one for the archive, so it is the absent file alone that makes
        // this fail.
        EXPECT_FALSE (repository.loadArchive (temporary.getChildFile ("missing.bin"), digest, testKey, sizeof (testKey)));
    }

    // Any one character off, or an empty digest, refuses the file and stores nothing.
    for (const auto& wrong : { digest.replaceSection (31, 1, digest.getLastCharacter() == '0' ? "1" : "0"),
                               digest.replaceSection (0, 1, digest[0] == 'a' ? "b" : "a"),
                               juce::String(), digest.substring (1) })
    {
        // A new repository for each wrong digest, so the lookup below cannot find anything left by
        // an earlier round. The last digest in the list is one character short, 31 instead of 32.
        zt::StuffRepository repository (1.0);
        EXPECT_FALSE (repository.loadArchive (file, wrong, testKey, sizeof (testKey))) << wrong;
        EXPECT_EQ (repository.getXml ("/layout/main"), nullptr);
    }

    zt::StuffRepository repository (1.0);
    // Digests compare without regard to case; toHexString() itself gives lower-case letters.
    EXPECT_TRUE (repository.loadArchive (file, digest.toUpperCase(), testKey, sizeof (testKey)));
    // The entry layout/main.xml is found as /layout/main: the key gains a leading slash and loses
    // the extension.
    ASSERT_NE (repository.getXml ("/layout/main"), nullptr);
    EXPECT_EQ (repository.getXml ("/layout/main")->getTagName(), "main");
}

// The digest matches but the buffer deciphers to no ZIP: a failure, not an empty repository.
TEST_F (StuffRepositoryArchive, RefusesAnArchiveThatDeciphersToNoZip)
{
    const auto zip = zipOf ({ textEntry ("layout/main.xml", "<main/>") });
    const unsigned char otherKey[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };

    const auto wrongKeyFile = write ("wrong-key.bin", encipher (zip, otherKey, sizeof (otherKey)));
    zt::StuffRepository wrongKey (1.0);
    // The digest is computed from the very file being loaded, so that check passes and the failure
    // has to come from the deciphered content.
    EXPECT_FALSE (wrongKey.loadArchive (wrongKeyFile, juce::MD5 (wrongKeyFile).toHexString(), testKey, sizeof (testKey)));

    const auto noiseFile = write ("noise.bin", juce::MemoryBlock ("just some bytes", 15));
    zt::StuffRepository noise (1.0);
    EXPECT_FALSE (noise.loadArchive (noiseFile, juce::MD5 (noiseFile).toHexString(), testKey, sizeof (testKey)));

    const auto emptyFile = write ("empty.bin", {});
    zt::StuffRepository empty (1.0);
    EXPECT_FALSE (empty.loadArchive (emptyFile, juce::MD5 (emptyFile).toHexString(), testKey, sizeof (testKey)));

    // A true empty ZIP is still an archive.
    zt::StuffRepository emptyZip (1.0);
    // An empty ZIP still has its end record, which is what tells it from noise.
    EXPECT_TRUE (load (emptyZip, {}));
}

TEST_F (StuffRepositoryArchive, OrdersEntriesByTheDisplayScale)
{
    // The contents are no real images, as only names and order count here. The folder entry and
    // the two names starting with a dot must not reach addItem. The others probe the key rules: a
    // dot in a folder name, a leading slash already present, and an upper-case X in the suffix.
    const std::vector<Entry> entries {
        textEntry ("a.png", "x"), textEntry ("b@1x.png", "x"), textEntry ("c@2x.png", "x"),
        textEntry ("folder/", ""), textEntry ("deep/er/.hidden.svg", "x"), textEntry (".DS_Store", "x"),
        textEntry ("d@2x.png", "x"), textEntry ("e@1x.png", "x"), textEntry ("f@3x.png", "x"),
        textEntry ("dotted.name/g", "x"), textEntry ("/rooted.xml", "x"), textEntry ("h@2X.png", "x"),
    };

    // These follow the @1x and @2x entries and keep their archive order at every scale. @3x and
    // @2X get no special place. The key of dotted.name/g is cut at the dot even though that dot is
    // in the folder name, and /rooted.xml gets no second slash.
    const auto plainTail = juce::StringArray { "/a <- a.png", "/f@3x <- f@3x.png", "/dotted <- dotted.name/g",
                                               "/rooted <- /rooted.xml", "/h@2X <- h@2X.png" };

    struct Case
    {
        double scale;
        juce::StringArray head;
    };

    // Entries matching the scale come first, then the other suffix, each group in reverse archive
    // order: at 2.0 that is d, c, then e, b. At 1.5 neither suffix matches exactly, so both form
    // one group in reverse archive order: e, d, c, b.
    const std::vector<Case> cases {
        { 2.0, { "/d@2x <- d@2x.png", "/c@2x <- c@2x.png", "/e@1x <- e@1x.png", "/b@1x <- b@1x.png" } },
        { 1.0, { "/e@1x <- e@1x.png", "/b@1x <- b@1x.png", "/d@2x <- d@2x.png", "/c@2x <- c@2x.png" } },
        { 1.5, { "/e@1x <- e@1x.png", "/d@2x <- d@2x.png", "/c@2x <- c@2x.png", "/b@1x <- b@1x.png" } },
    };

    for (const auto& testCase : cases)
    {
        RecordingRepository repository (testCase.scale);
        ASSERT_TRUE (load (repository, entries));

        auto expected = testCase.head;
        expected.addArray (plainTail);
        // Joined into one text so that a mismatch prints the whole order instead of a single
        // differing entry.
        EXPECT_EQ (repository.calls.joinIntoString ("\n"), expected.joinIntoString ("\n")) << "scale " << testCase.scale;
    }
}

TEST_F (StuffRepositoryArchive, KeepsTheImageOfTheDisplayScale)
{
    // The plain image comes first in the archive on purpose. It must still lose to the suffixed
    // variants, because it is handed over after them.
    const std::vector<Entry> variants { pngEntry ("images/knob.png", 8, 4), pngEntry ("images/knob@1x.png", 10, 5),
                                        pngEntry ("images/knob@2x.png", 20, 10) };

    struct Case
    {
        double scale;
        std::vector<Entry> entries;
        // The logical width is the pixel width divided by the stored scale: 20 pixels at scale 2
        // give 10, and 8 pixels at scale 2 give 4.
        int pixelWidth, pixelHeight, scaleStored, logicalWidth;
    };

    // The first variant that decodes is kept, so the order of loading decides the winner. At 1.5
    // the order is @2x, @1x, plain, which is why the 20 by 10 image stays without resampling. A
    // suffixed image whose scale differs from the rounded display scale is resampled, so 10 by 5
    // at @1x becomes 20 by 10 at scale 2.
    const std::vector<Case> cases {
        { 2.0, variants, 20, 10, 2, 10 },                                       // @2x as it is
        { 1.0, variants, 10, 5, 1, 10 },                                        // @1x as it is
        { 2.0, { pngEntry ("images/knob@1x.png", 10, 5) }, 20, 10, 2, 10 },     // @1x resampled up
        { 1.0, { pngEntry ("images/knob@2x.png", 20, 10) }, 10, 5, 1, 10 },     // @2x resampled down
        { 1.0, { pngEntry ("images/knob.png", 8, 4) }, 8, 4, 1, 8 },            // no suffix: the display's scale
        { 2.0, { pngEntry ("images/knob.png", 8, 4) }, 8, 4, 2, 4 },
        { 1.5, variants, 20, 10, 2, 10 },                                       // 1.5 rounds to 2
        // An undecodable variant is skipped and the next one in order wins.
        { 2.0, { textEntry ("images/knob@2x.png", "broken"), pngEntry ("images/knob@1x.png", 10, 5) }, 20, 10, 2, 10 },
        { 2.0, { damagedPngEntry ("images/knob@2x.png", 20, 10), pngEntry ("images/knob@1x.png", 10, 5) }, 20, 10, 2, 10 },
    };

    for (size_t n = 0; n < cases.size(); ++n)
    {
        const auto& testCase = cases[n];
        zt::StuffRepository repository (testCase.scale);
        ASSERT_TRUE (load (repository, testCase.entries));

        // A bare name is looked up in the images folder, so knob and /images/knob mean the same
        // image.
        EXPECT_TRUE (repository.containsImage ("knob")) << "case " << n;
        EXPECT_TRUE (repository.containsImage ("/images/knob")) << "case " << n;
        // The suffix picks the variant but does not stay in the key, so callers ask for an image
        // without knowing the display scale.
        EXPECT_FALSE (repository.containsImage ("/images/knob@2x")) << "case " << n;

        const auto* image = repository.getImage ("knob");
        ASSERT_NE (image, nullptr) << "case " << n;
        EXPECT_EQ (image->getImage().getWidth(), testCase.pixelWidth) << "case " << n;
        EXPECT_EQ (image->getImage().getHeight(), testCase.pixelHeight) << "case " << n;
        EXPECT_EQ (image->getScale(), testCase.scaleStored) << "case " << n;
        EXPECT_EQ (image->getWidth(), testCase.logicalWidth) << "case " << n;
    }
}

TEST_F (StuffRepositoryArchive, ReadsNamedPointsAndRectangles)
{
    const juce::String pointsText = "# where things are\n"
                                    "\n"
                                    "needle: 10, 20   # the needle's pivot\n"
                                    "  knob :-3,  +7\n"
                                    "tip: 12.7,\n"
                                    "needle: 10, 20\n"
                                    "no colon here\n"
                                    "far: 99999999999, -99999999999\n";
    // The last line is commented out and must not replace the first screen rectangle.
    const juce::String rectanglesText = "screen: 1, 2, 30\n"
                                        "huge: 2147483647, -1, 2147483647, -5\n"
                                        "box: 4,5,6,7,8 # a fifth value is ignored\n"
                                        "# screen: 9, 9, 9, 9\n";

    zt::StuffRepository repository (1.0);
    ASSERT_TRUE (load (repository, { textEntry ("points.txt", pointsText), textEntry ("panel/points.txt", pointsText),
                                     textEntry ("rectangles.txt", rectanglesText),
                                     textEntry ("panel/rectangles.txt", "meter: 5, 6, 7, 8") }));

    EXPECT_EQ (repository.getPoint ("/needle"), juce::Point<int> (10, 20));
    // The folder of the text file becomes part of the key. The same text thus gives /needle from
    // the root and /panel/needle from the panel folder.
    EXPECT_EQ (repository.getPoint ("/panel/needle"), juce::Point<int> (10, 20));
    EXPECT_EQ (repository.getPoint ("/knob"), juce::Point<int> (-3, 7));
    EXPECT_EQ (repository.getPoint ("/tip"), juce::Point<int> (12, 0));
    EXPECT_FALSE (repository.getPoint ("/no colon here").has_value());
    // The text file's own name is no key for a point; just the names inside it are.
    EXPECT_FALSE (repository.getPoint ("/points").has_value());
    // Out-of-range numbers are held at 2^24, where no sum of them overflows.
    EXPECT_EQ (repository.getPoint ("/far"), juce::Point<int> (1 << 24, -(1 << 24)));

    // The missing fourth number becomes a height of 0.
    EXPECT_EQ (repository.getRectangle ("/screen"), juce::Rectangle<int> (1, 2, 30, 0));
    EXPECT_EQ (repository.getRectangle ("/box"), juce::Rectangle<int> (4, 5, 6, 7));
    // Width and height may not be negative, so -5 becomes 0, while the y position keeps its -1.
    // The two largest ints are held at 2^24.
    EXPECT_EQ (repository.getRectangle ("/huge"), juce::Rectangle<int> (1 << 24, -1, 1 << 24, 0));
    EXPECT_EQ (repository.getRectangle ("/panel/meter"), juce::Rectangle<int> (5, 6, 7, 8));
    // A rectangle from the panel folder is not found without its folder.
    EXPECT_FALSE (repository.getRectangle ("/meter").has_value());
}

TEST_F (StuffRepositoryArchive, MakesDrawablesAndTypefaces)
{
    ASSERT_TRUE (openSansRegular.existsAsFile());

    // A serialised CustomTypeface with the capital letters.
    juce::MemoryOutputStream serialised;
    {
        // The temporary entry lives until the end of the full expression, so its data is still
        // valid while the typeface is created from it.
        auto source = juce::Typeface::createSystemTypefaceFor (fileEntry ("", openSansRegular).data.getData(),
                                                               (size_t) openSansRegular.getSize());
        ASSERT_NE (source, nullptr);
        juce::CustomTypeface custom;
        // Copies 26 glyphs starting at A, so the letters used in the glyph check below are
        // present.
        custom.addGlyphsFromOtherTypeface (*source, 'A', 26);
        ASSERT_TRUE (custom.writeToStream (serialised));
    }

    const juce::String svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                             "<rect x=\"2\" y=\"2\" width=\"12\" height=\"12\" fill=\"#ff0000\"/></svg>";

    zt::StuffRepository repository (1.0);
    ASSERT_TRUE (load (repository, { textEntry ("vector/icon.svg", svg), textEntry ("vector/broken.svg", "no svg here"),
                                     textEntry ("vector/html.svg", "<html/>"),
                                     fileEntry ("fonts/Title.ttf", openSansRegular),
                                     { "FONTS/Upper.bin", serialised.getMemoryBlock() },
                                     { "fonts/Caps.bin", serialised.getMemoryBlock() },
                                     { "fonts/Endless.bin", qs::test::typefaceClaiming ({ 0x7fffffff }) },
                                     textEntry ("fonts/Broken.otf", "not a font"),
                                     truncatedFont ("fonts/Truncated.ttf"),
                                     textEntry ("fonts/readme.txt", "ignored"),
                                     textEntry ("layout/main.XML", "<main width=\"3\"/>"),
                                     textEntry ("layout/bad.xml", "no xml here") }));

    auto* drawable = repository.getDrawable ("/vector/icon");
    ASSERT_NE (drawable, nullptr);
    EXPECT_FALSE (drawable->getDrawableBounds().isEmpty());
    // An SVG entry is kept twice under one key, as a drawable and as XML.
    EXPECT_NE (repository.getXml ("/vector/icon"), nullptr);
    EXPECT_EQ (repository.getDrawable ("/vector/broken"), nullptr);
    EXPECT_EQ (repository.getXml ("/vector/broken"), nullptr);
    EXPECT_EQ (repository.getDrawable ("/vector/html"), nullptr);
    // Well-formed XML that is not an SVG gives no drawable but stays available as XML. Text that
    // does not parse, as in the broken entry, gives neither.
    EXPECT_NE (repository.getXml ("/vector/html"), nullptr);
    // Drawables need the full key with its leading slash, unlike images and typefaces, which are
    // also found by bare name.
    EXPECT_EQ (repository.getDrawable ("vector/icon"), nullptr);

    const auto title = repository.getTypeface ("Title");
    ASSERT_NE (title, nullptr);
    // The bare name stands for the fonts folder, and both spellings return the same typeface
    // object, not two copies.
    EXPECT_EQ (title, repository.getTypeface ("/fonts/Title"));
    EXPECT_EQ (repository.getTypeface ("Title.ttf"), nullptr);

    const auto caps = repository.getTypeface ("Caps");
    ASSERT_NE (caps, nullptr);
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    caps->getGlyphPositions ("AB", glyphs, offsets);
    // One glyph for each of the two characters shows that the serialised typeface was really read
    // back and is usable.
    EXPECT_EQ (glyphs.size(), 2);
    // The fonts folder is recognised in upper case too, but the key keeps the spelling from the
    // archive.
    EXPECT_NE (repository.getTypeface ("/FONTS/Upper"), nullptr);

    // Damaged font data gives no typeface (and must neither crash the font
    // loader nor make CustomTypeface read a damaged glyph count for ever).
    EXPECT_EQ (repository.getTypeface ("Broken"), nullptr);
    EXPECT_EQ (repository.getTypeface ("Truncated"), nullptr);
    EXPECT_EQ (repository.getTypeface ("Endless"), nullptr);
    EXPECT_EQ (repository.getTypeface ("readme"), nullptr);

    ASSERT_NE (repository.getXml ("/layout/main"), nullptr);
    // The entry is named main.XML, so extensions are matched without regard to case.
    EXPECT_EQ (repository.getXml ("/layout/main")->getIntAttribute ("width"), 3);
    EXPECT_EQ (repository.getXml ("/layout/bad"), nullptr);
}

// Callers ask for fonts by name; an absent or unloadable typeface falls back
// to the default font instead of handing JUCE a null typeface.
TEST_F (StuffRepositoryArchive, FontLookupFallsBackToTheDefaultFont)
{
    zt::StuffRepository repository (1.0);
    ASSERT_TRUE (load (repository, { fileEntry ("fonts/Title.ttf", openSansRegular),
                                     textEntry ("fonts/Broken.ttf", "not a font") }));

    const auto title = repository.getFont ("Title", 14.0f);
    // Comparing the typeface pointers shows that the font uses the repository's typeface and not a
    // system font of the same name.
    EXPECT_EQ (title.getTypefacePtr(), repository.getTypeface ("Title"));
    EXPECT_FLOAT_EQ (title.getHeight(), 14.0f);

    // A font that failed to load, an absent bare name and an absent full key all have to take the
    // same fallback.
    for (const auto* name : { "Broken", "Missing", "/fonts/Missing" })
    {
        const auto fallback = repository.getFont (name, 12.0f);
        EXPECT_FLOAT_EQ (fallback.getHeight(), 12.0f) << name;
        // A positive text width needs a typeface that can actually measure glyphs, so this goes
        // further than checking the height.
        EXPECT_GT (fallback.getStringWidthFloat ("Sorvalen"), 0.0f) << name;
    }
}

TEST (StuffRepository, OwnsTheObjectsItIsGiven)
{
    // Declared outside the scope so that they can still be read after the repository and its
    // objects are gone.
    int firstDeleted = 0, secondDeleted = 0;

    {
        zt::StuffRepository repository (1.0);
        repository.addObject ("/interface", std::make_unique<CountedObject> (firstDeleted));
        EXPECT_TRUE (repository.containsObject ("/interface"));

        repository.addObject ("/interface", std::make_unique<CountedObject> (secondDeleted));
        // Adding under a key already in use deletes the old object at once and does not wait for
        // the repository to go. A raw pointer to the old object dangles from then on.
        EXPECT_EQ (firstDeleted, 1);
        EXPECT_EQ (secondDeleted, 0);
    }

    EXPECT_EQ (secondDeleted, 1);
}

TEST (StuffRepository, DisplayScaleIsReadOnceAndIsPositive)
{
    const auto scale = zt::StuffRepository::getDisplayScale();
    EXPECT_GT (scale, 0.0);
    // Exact comparison of doubles is fine here, since repeated calls are expected to return the
    // same value and not a newly computed one.
    EXPECT_EQ (zt::StuffRepository::getDisplayScale(), scale);
    // A repository constructed without a scale takes the display's.
    EXPECT_EQ (zt::StuffRepository().getScaleInUse(), scale);
}
