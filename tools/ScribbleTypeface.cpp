/*
 * Turns a font file into a serialised JUCE typeface holding just the characters the font supports.
 * The file is read twice: JUCE loads its bytes as the source of the outlines, while FreeType opens
 * it by path to list the mapped characters. Those runs then decide which glyphs are copied.
 */
#include "tools/ScribbleTypeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace qs::tools
{

// Returns an empty list if FreeType cannot start or open the font, which make treats as failure.
juce::Array<juce::Range<juce::juce_wchar>> ScribbleTypeface::getMappedCharacters (const juce::File& fontFile)
{
    juce::Array<juce::Range<juce::juce_wchar>> runs;
    FT_Library library = nullptr;

    if (FT_Init_FreeType (&library) != 0)
        return runs;

    FT_Face face = nullptr;

    if (FT_New_Face (library, fontFile.getFullPathName().toRawUTF8(), 0, &face) == 0)
    {
        FT_UInt glyph = 0;

        // The character map lists only what the font has, in increasing order.
        for (auto c = FT_Get_First_Char (face, &glyph); glyph != 0; c = FT_Get_Next_Char (face, c, &glyph))
        {
            const auto character = (juce::juce_wchar) c;

            // Control characters are left out even if the font maps them.
            if (character < 0x20)
                continue;

            // Ranges exclude their end, so A, B, C grow one run from 65-66 to 65-68; a gap starts
            // a new run.
            if (! runs.isEmpty() && runs.getReference (runs.size() - 1).getEnd() == character)
                runs.getReference (runs.size() - 1).setEnd (character + 1);
            else
                runs.add ({ character, character + 1 });
        }

        // The face belongs to the library, so it is released first.
        FT_Done_Face (face);
    }

    FT_Done_FreeType (library);
    return runs;
}

std::unique_ptr<juce::CustomTypeface> ScribbleTypeface::make (const juce::File& fontFile)
{
    juce::MemoryBlock data;

    if (! fontFile.loadFileAsData (data) || data.isEmpty())
        return {};

    auto source = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    const auto runs = getMappedCharacters (fontFile);

    if (source == nullptr || runs.isEmpty())
        return {};

    auto typeface = std::make_unique<juce::CustomTypeface>();
    typeface->setCharacteristics (name, "Regular", source->getAscent(), ' ');

    // Run by run: the copy compares each new glyph with every glyph already
    // added, so only characters the font really has go through it.
    for (const auto& run : runs)
        typeface->addGlyphsFromOtherTypeface (*source, run.getStart(), run.getLength());

    return typeface;
}

juce::MemoryBlock ScribbleTypeface::serialise (juce::CustomTypeface& typeface)
{
    juce::MemoryOutputStream stream;
    typeface.writeToStream (stream);
    return stream.getMemoryBlock();
}

} // namespace qs::tools
