/*
 * Checks that stored typefaces are read when sound and refused when their counts or length do not
 * hold. Sound streams come from JUCE's CustomTypeface; broken ones carry false counts, are no
 * typeface at all, or are cut in their decompressed bytes and compressed again. isReadable gives
 * the verdict, and load must agree with it by returning null.
 */
#include "framework/resources/SerialisedTypeface.h"

#include "tests/framework/resources/TypefaceStreams.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    juce::MemoryBlock decompressed (const juce::MemoryBlock& stored)
    {
        juce::MemoryInputStream compressed (stored, false);
        juce::GZIPDecompressorInputStream in (compressed);
        juce::MemoryBlock data;
        in.readIntoMemoryBlock (data);
        return data;
    }

    juce::MemoryBlock compressed (const void* data, size_t size)
    {
        juce::MemoryOutputStream out;
        {
            // The compressor writes its last bytes when destroyed, so this block must end before
            // out is read.
            juce::GZIPCompressorOutputStream gzip (out);
            gzip.write (data, size);
        }
        return out.getMemoryBlock();
    }

    // Two glyphs, one beyond the basic plane (stored as a surrogate pair), and a kerning pair.
    juce::MemoryBlock kernedTypeface()
    {
        juce::CustomTypeface typeface;
        typeface.setCharacteristics ("Kerned", 0.8f, false, false, ' ');
        juce::Path square;
        square.addRectangle (0.1f, -0.6f, 0.5f, 0.6f);
        typeface.addGlyph ('A', square, 0.7f);
        typeface.addGlyph (0x1f600, square, 0.9f);
        // Comes after both glyphs: CustomTypeface keeps a pair with the glyph of its first
        // character, which must exist by then.
        typeface.addKerningPair ('A', 0x1f600, -0.1f);

        juce::MemoryOutputStream out;
        typeface.writeToStream (out);
        return out.getMemoryBlock();
    }
}

TEST (SerialisedTypeface, ReadsWhatCustomTypefaceWrites)
{
    const struct
    {
        const char* what;
        juce::MemoryBlock stored;
        juce::juce_wchar character;
    } cases[] = {
        { "one glyph", qs::test::typefaceData ("Plain"), 'A' },
        { "a glyph beyond the basic plane", qs::test::typefaceData ("Wide", 0x1f600), 0x1f600 },
        { "kerning", kernedTypeface(), 0x1f600 },
    };

    for (const auto& c : cases)
    {
        const auto typeface = zt::SerialisedTypeface::load (c.stored);
        ASSERT_NE (typeface, nullptr) << c.what;

        juce::Path outline;
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface->getGlyphPositions (juce::String::charToString (c.character), glyphs, offsets);
        // A character beyond the basic plane must come out as one glyph, even though the stream
        // stores it as two units.
        ASSERT_EQ (glyphs.size(), 1) << c.what;
        EXPECT_TRUE (typeface->getOutlineForGlyph (glyphs[0], outline)) << c.what;
        EXPECT_FALSE (outline.isEmpty()) << c.what;
    }
}

TEST (SerialisedTypeface, RefusesDamagedStreamsWithoutReadingThem)
{
    // The numbers are the counts in stream order, glyphs first and then kerning pairs, so { 0, -1
    // } gets past an empty glyph list to fail at the second.
    const struct
    {
        const char* what;
        juce::MemoryBlock stored;
    } cases[] = {
        { "a huge glyph count", qs::test::typefaceClaiming ({ std::numeric_limits<int>::max() }) },
        { "a negative glyph count", qs::test::typefaceClaiming ({ -1 }) },
        { "a huge kerning count", qs::test::typefaceClaiming ({ 0, std::numeric_limits<int>::max() }) },
        { "a negative kerning count", qs::test::typefaceClaiming ({ 0, -1 }) },
        { "no counts", qs::test::typefaceClaiming ({}) },
        { "not compressed", juce::MemoryBlock ("not a typeface at all", 21) },
        { "nothing", {} },
    };

    for (const auto& c : cases)
    {
        EXPECT_FALSE (zt::SerialisedTypeface::isReadable (c.stored)) << c.what;
        EXPECT_EQ (zt::SerialisedTypeface::load (c.stored), nullptr) << c.what;
    }

    // Zero glyphs and zero pairs are valid, so the refusals above come from the counts and not
    // from the rest of the helper's stream.
    EXPECT_TRUE (zt::SerialisedTypeface::isReadable (qs::test::typefaceClaiming ({ 0, 0 })));
}

// Every stream cut short, even inside a surrogate pair or a path, is refused:
// CustomTypeface would read zeros past the end instead.
TEST (SerialisedTypeface, RefusesEveryCutOfASoundStream)
{
    // The cut is made in the plain bytes: cutting the compressed ones would test the gzip layer
    // instead. Each piece is compressed anew, and the whole one must pass first, to show that
    // repacking does not cause the refusals.
    const auto whole = decompressed (kernedTypeface());
    ASSERT_TRUE (zt::SerialisedTypeface::isReadable (compressed (whole.getData(), whole.getSize())));

    for (size_t size = 0; size < whole.getSize(); ++size)
        EXPECT_FALSE (zt::SerialisedTypeface::isReadable (compressed (whole.getData(), size))) << size << " bytes";
}
