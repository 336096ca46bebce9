/*
 * Checks that the decoder gives the same pixels as JUCE's own loader for sound images and a null
 * image for damaged, cut or oversized data. Sound PNGs come from gradient through pngOf. The bad
 * ones are such a PNG with a byte flipped or its end cut, or a bare header from headerClaiming,
 * which states a huge size without holding any pixels.
 */
#include "framework/resources/PngDecoder.h"

#include <gtest/gtest.h>

namespace
{
    // Colour and alpha vary across the image, so premultiplying shows.
    juce::Image gradient (int width, int height)
    {
        // The casts below wrap: at (6, 4) of a 7 x 5 image alpha is 255 - 180 - 80 = -5, stored as
        // 251.
        juce::Image image (juce::Image::ARGB, width, height, true);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 40), (juce::uint8) (y * 50), (juce::uint8) 200,
                                                      (juce::uint8) (255 - x * 30 - y * 20)));

        return image;
    }

    juce::MemoryBlock pngOf (const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    // Takes the block by value, so the caller's sound PNG stays whole for the next case.
    juce::MemoryBlock withByteFlipped (juce::MemoryBlock data, size_t index)
    {
        data[index] ^= 0x5a;
        return data;
    }

    // A PNG header and an IHDR chunk (with its right CRC) of that size, then nothing.
    juce::MemoryBlock headerClaiming (juce::uint32 width, juce::uint32 height)
    {
        juce::MemoryOutputStream out;
        out.write ("\x89PNG\r\n\x1a\n", 8);
        out.writeIntBigEndian (13);
        // A chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes from here.
        const auto chunkStart = out.getDataSize();
        out.write ("IHDR", 4);
        out.writeIntBigEndian ((int) width);
        out.writeIntBigEndian ((int) height);
        out.write ("\x08\x06\x00\x00\x00", 5);

        juce::uint32 crc = 0xffffffff;
        // Fetched after the chunk is written, since a write can move the stream's buffer.
        const auto* bytes = static_cast<const juce::uint8*> (out.getData()) + chunkStart;

        for (size_t i = 0; i < 17; ++i)
        {
            crc ^= bytes[i];

            // 0 - 1 wraps to all ones and 0 - 0 stays 0, so the polynomial is applied just when
            // the low bit is set.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
        }

        out.writeIntBigEndian ((int) ~crc);
        return out.getMemoryBlock();
    }
}

TEST (PngDecoder, DecodesAsJuceDoesForSoundImages)
{
    for (const auto& source : { gradient (7, 5), gradient (1, 1) })
    {
        const auto png = pngOf (source);
        const auto decoded = zt::PngDecoder::decode (png.getData(), png.getSize());
        const auto expected = juce::ImageFileFormat::loadFrom (png.getData(), png.getSize());

        ASSERT_FALSE (decoded.isNull());
        ASSERT_EQ (decoded.getBounds(), expected.getBounds());

        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                EXPECT_EQ (decoded.getPixelAt (x, y), expected.getPixelAt (x, y)) << x << ", " << y;
    }
}

// Each of these once made JUCE's loader jump into a dead stack frame.
TEST (PngDecoder, DamagedOrHugeDataGivesANullImage)
{
    const auto sound = pngOf (gradient (7, 5));

    // 8 + 4 + 4 + 13 passes the signature, length, type and header data to reach the CRC. At the
    // far end, 12 bytes are the end chunk and 4 the CRC before it, so size - 20 hits the last 4
    // bytes of image data and size - 16 cuts right after them.
    const struct
    {
        const char* what;
        juce::MemoryBlock data;
    } cases[] = {
        { "a wrong CRC of the header chunk", withByteFlipped (sound, 8 + 4 + 4 + 13) },
        { "damaged image data", withByteFlipped (sound, sound.getSize() - 20) },
        { "cut inside the image data", juce::MemoryBlock (sound.getData(), sound.getSize() - 16) },
        { "only the header", headerClaiming (7, 5) },
        { "wider than any image drawn", headerClaiming (zt::PngDecoder::maximumSide + 1, 1) },
        { "a side of a million pixels", headerClaiming (1, 1000000) },
        { "not a PNG", juce::MemoryBlock ("GIF89a and so on", 16) },
        { "nothing", {} },
    };

    for (const auto& c : cases)
        EXPECT_TRUE (zt::PngDecoder::decode (c.data.getData(), c.data.getSize()).isNull()) << c.what;

    // Every pixel comes before the end chunk: they may be kept when only its CRC is wrong.
    const auto endDamaged = withByteFlipped (sound, sound.getSize() - 1);
    const auto image = zt::PngDecoder::decode (endDamaged.getData(), endDamaged.getSize());
    EXPECT_TRUE (image.isNull() || image.getBounds() == juce::Rectangle<int> (7, 5));
}
