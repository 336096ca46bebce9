/*
 * Walks a decompressed typeface stream field by field to prove that it is complete before
 * juce::CustomTypeface parses it. A cursor moves over the bytes, and each skip or read fails as
 * soon as too few remain, which ends the whole check. load runs this check first and then hands
 * the untouched compressed bytes to JUCE.
 */
#include "framework/resources/SerialisedTypeface.h"

namespace zt
{

namespace
{
    // Reads the stream as CustomTypeface reads it, building nothing.
    class TypefaceStreamCheck
    {
    public:
        explicit TypefaceStreamCheck (const juce::MemoryBlock& data)
            : bytes (static_cast<const juce::uint8*> (data.getData())), size (data.getSize())
        {
        }

        bool isReadable()
        {
            // The header holds a zero-terminated name, two one-byte style flags, a four-byte
            // ascent and the default character.
            if (! skipString() || ! skip (2 + 4) || ! skipChar())
                return false;

            int glyphCount = 0;

            if (! readCount (glyphCount, minimumGlyphSize))
                return false;

            for (int glyph = 0; glyph < glyphCount; ++glyph)
                if (! skipChar() || ! skip (4) || ! skipPath())
                    return false;

            int kerningPairCount = 0;

            if (! readCount (kerningPairCount, minimumKerningPairSize))
                return false;

            for (int pair = 0; pair < kerningPairCount; ++pair)
                if (! skipChar() || ! skipChar() || ! skip (4))
                    return false;

            return true;
        }

    private:
        static constexpr size_t minimumGlyphSize = 2 + 4 + 2;        // character, width, empty path
        static constexpr size_t minimumKerningPairSize = 2 + 2 + 4;  // two characters, amount

        bool skip (size_t count)
        {
            // The cursor never passes the end, so this subtraction cannot wrap, whereas position +
            // count could for a huge count.
            if (size - position < count)
                return false;

            position += count;
            return true;
        }

        bool skipString()
        {
            while (position < size)
                if (bytes[position++] == 0)
                    return true;

            return false;
        }

        // UTF-16: a surrogate takes a second word.
        bool skipChar()
        {
            if (size - position < 2)
                return false;

            const auto word = (juce::uint32) bytes[position] | (juce::uint32) bytes[position + 1] << 8;
            position += 2;
            // 0x0041 takes two bytes in all; 0xd83d is a surrogate and takes four.
            return word < 0xd800 || word > 0xdfff || skip (2);
        }

        bool readCount (int& count, size_t minimumItemSize)
        {
            if (size - position < 4)
                return false;

            count = (int) juce::ByteOrder::littleEndianInt (bytes + position);
            position += 4;
            // Dividing avoids an overflowing product and bounds the caller's loop: with 80 bytes
            // left, at most 10 glyphs of 8 bytes are accepted. A count above the int range turns
            // negative and is refused.
            return count >= 0 && (size - position) / minimumItemSize >= (size_t) count;
        }

        bool skipPath()
        {
            while (position < size)
            {
                // Coordinates are four-byte floats, two per point: one point for a move or line,
                // two for a quadratic and three for a cubic curve. Only 'e' ends a path, so
                // running out of data first is a failure.
                switch (bytes[position++])
                {
                    case 'e': return true;
                    case 'm': case 'l': if (! skip (2 * 4)) return false; break;
                    case 'q':           if (! skip (4 * 4)) return false; break;
                    case 'b':           if (! skip (6 * 4)) return false; break;
                    default:            break; // 'c', 'n', 'z'; other bytes are skipped by the reader too
                }
            }

            return false;
        }

        const juce::uint8* bytes;
        size_t size;
        size_t position = 0;
    };
} // namespace

bool SerialisedTypeface::isReadable (const juce::MemoryBlock& stored)
{
    juce::MemoryInputStream compressed (stored, false);
    juce::GZIPDecompressorInputStream decompressed (compressed);
    juce::MemoryBlock data;
    decompressed.readIntoMemoryBlock (data);
    return TypefaceStreamCheck (data).isReadable();
}

juce::Typeface::Ptr SerialisedTypeface::load (const juce::MemoryBlock& stored)
{
    if (! isReadable (stored))
        return nullptr;

    // A fresh stream is needed because the check consumed its own; CustomTypeface does the
    // decompression itself.
    juce::MemoryInputStream stream (stored, false);
    return new juce::CustomTypeface (stream);
}

} // namespace zt
