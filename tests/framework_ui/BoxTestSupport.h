#pragma once

// Small sprite archives written by the tests themselves.
#include "framework/resources/Rc4Cipher.h"

#include "BoxMainArchive.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace qs::test
{
struct BoxEntry
{
    juce::String path;
    juce::MemoryBlock data;
};

/** A PNG of one colour; frames and images are told apart by their colour. */
inline juce::MemoryBlock pngOf (juce::Colour colour, int width = 2, int height = 2)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);

    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (image, png);
    return png.getMemoryBlock();
}

/** The colour that tells frame or image number `n` apart. */
inline juce::Colour colourOf (int n)
{
    return juce::Colour ((juce::uint8) n, (juce::uint8) (255 - n), (juce::uint8) 7);
}

/** The data enciphered as the program's ".rc4" entries are. */
inline juce::MemoryBlock enciphered (juce::MemoryBlock data)
{
    zt::Rc4Cipher cipher (zt::BoxMainArchive::key, zt::BoxMainArchive::keyLength, 0);
    cipher.process (data.getData(), data.getSize());
    return data;
}

/** A ZIP of the entries, in their order. */
inline juce::File writeBox (const juce::File& file, const std::vector<BoxEntry>& entries)
{
    juce::ZipFile::Builder builder;

    for (const auto& entry : entries)
        builder.addEntry (new juce::MemoryInputStream (entry.data, true), 9, entry.path, juce::Time (2020, 0, 1, 0, 0));

    file.deleteFile();
    juce::FileOutputStream out (file);
    builder.writeToStream (out, nullptr);
    return file;
}

/** Frames "0" ..< count, each "@2x" of 4 x 4 pixels in colourOf (n). */
inline std::vector<BoxEntry> frameEntries (int count)
{
    std::vector<BoxEntry> entries;

    for (int n = 0; n < count; ++n)
        entries.push_back ({ juce::String (n) + "@2x.png", pngOf (colourOf (n), 4, 4) });

    return entries;
}

/** The colour of the image's top-left pixel; transparent black for an empty image. */
inline juce::Colour topLeftOf (const juce::Image& image)
{
    return image.isNull() ? juce::Colour() : image.getPixelAt (0, 0);
}
} // namespace qs::test
