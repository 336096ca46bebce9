#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qs::tools
{

/** The scribble notes' handwriting, "Marker Felt Thin": the glyphs of a
    handwriting font copied into a juce::CustomTypeface stream. */
class ScribbleTypeface
{
public:
    static constexpr const char* name = "Marker Felt Thin";

    /** Copies every character the font maps to a glyph of its own; the
        characters it lacks are left out (FreeType would give them the
        placeholder glyph). Null when the font cannot be read. */
    static std::unique_ptr<juce::CustomTypeface> make (const juce::File& fontFile);

    /** The serialised form the program reads. */
    static juce::MemoryBlock serialise (juce::CustomTypeface& typeface);

    /** Runs of consecutive characters the font maps to a real glyph. */
    static juce::Array<juce::Range<juce::juce_wchar>> getMappedCharacters (const juce::File& fontFile);
};

} // namespace qs::tools
