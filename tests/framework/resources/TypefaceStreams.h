#pragma once

// Serialised CustomTypeface streams, sound and damaged, as tests store them.
#include <juce_graphics/juce_graphics.h>

#include <initializer_list>

namespace qs::test
{
/** A typeface named `name` with one square glyph for `character`. */
inline juce::MemoryBlock typefaceData (const juce::String& name, juce::juce_wchar character = 'A')
{
    juce::CustomTypeface typeface;
    typeface.setCharacteristics (name, 0.8f, false, false, ' ');
    juce::Path square;
    square.addRectangle (0.1f, -0.6f, 0.5f, 0.6f);
    typeface.addGlyph (character, square, 0.7f);

    juce::MemoryOutputStream out;
    typeface.writeToStream (out);
    return out.getMemoryBlock();
}

/** The stream's start up to its glyph count, then the counts and nothing more:
    { glyphs } or { glyphs, kerning pairs }. */
inline juce::MemoryBlock typefaceClaiming (std::initializer_list<int> counts)
{
    juce::MemoryOutputStream out;
    {
        juce::GZIPCompressorOutputStream gzip (out);
        gzip.writeString ("Damaged");
        gzip.writeBool (false);
        gzip.writeBool (false);
        gzip.writeFloat (0.8f);
        gzip.writeShort (' ');

        for (const auto count : counts)
            gzip.writeInt (count);
    }
    return out.getMemoryBlock();
}
} // namespace qs::test
