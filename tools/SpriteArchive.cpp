/*
 * Holds a sprite group's images, frames and typefaces in memory and turns them into ZIP bytes on
 * request. The add methods only append; encoding happens in pack.
 */
#include "tools/SpriteArchive.h"

#include "tools/ArtCanvas.h"

namespace qs::tools
{

namespace
{
    bool encodePng (const juce::Image& image, juce::MemoryBlock& png)
    {
        // False makes the stream replace the block's content instead of appending. The block gets
        // its final size when the stream is destroyed on return.
        juce::MemoryOutputStream stream (png, false);
        juce::PNGImageFormat format;
        return format.writeImageToStream (image, stream);
    }

    juce::String imageEntryName (const juce::String& name)
    {
        return name + "@" + juce::String (ArtCanvas::pixelScale) + "x.png";
    }
}

void SpriteArchive::addImage (const juce::String& name, const juce::Image& image)
{
    images.emplace_back (name, image);
}

void SpriteArchive::addFrames (const std::vector<juce::Image>& newFrames)
{
    frames.insert (frames.end(), newFrames.begin(), newFrames.end());
}

void SpriteArchive::addTypeface (const juce::String& name, const juce::MemoryBlock& serialised)
{
    typefaces.emplace_back (name, serialised);
}

juce::Image SpriteArchive::getImage (const juce::String& name) const
{
    // If a name was added twice, the first image wins.
    for (const auto& [imageName, image] : images)
        if (imageName == name)
            return image;

    return {};
}

juce::Image SpriteArchive::getFrame (int index) const
{
    return juce::isPositiveAndBelow (index, getNumFrames()) ? frames[(size_t) index] : juce::Image();
}

// Writes images, then frames, then typefaces, each in the order added. One failed image abandons
// the whole archive.
juce::MemoryBlock SpriteArchive::pack() const
{
    std::vector<ZipEntry> entries;

    // PNG data is compressed already: it is stored, so frames are read straight from the file.
    const auto addPng = [&entries] (const juce::String& name, const juce::Image& image)
    {
        ZipEntry entry { imageEntryName (name), {}, 0 };

        if (! encodePng (image, entry.content))
            return false;

        entries.push_back (std::move (entry));
        return true;
    };

    for (const auto& [name, image] : images)
        if (! addPng (name, image))
            return {};

    for (size_t i = 0; i < frames.size(); ++i)
        if (! addPng (juce::String ((int) i), frames[i]))
            return {};

    // Typeface data is not compressed yet, so it takes level 9.
    for (const auto& [name, data] : typefaces)
        entries.push_back ({ name + ".typeface", data, 9 });

    return makeReproducibleZip (entries);
}

} // namespace qs::tools
