#include "tools/ScribbleTypeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace qs::tools
{

namespace
{
    /** The source font's glyphs made larger within the same line height, and
        centred on it: handwriting fonts draw small letters inside tall
        ascenders and descenders, and a note's text should fill its tape. */
    class EnlargedTypeface : public juce::Typeface
    {
    public:
        EnlargedTypeface (juce::Typeface::Ptr sourceTypeface, float glyphScale, float shiftDown)
            : juce::Typeface (sourceTypeface->getName(), sourceTypeface->getStyle()),
              source (std::move (sourceTypeface)), scale (glyphScale), shift (shiftDown)
        {
        }

        float getAscent() const override                { return source->getAscent(); }
        float getDescent() const override               { return source->getDescent(); }
        float getHeightToPointsFactor() const override  { return source->getHeightToPointsFactor(); }
        float getStringWidth (const juce::String& text) override { return source->getStringWidth (text) * scale; }

        void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& offsets) override
        {
            source->getGlyphPositions (text, glyphs, offsets);

            for (auto& offset : offsets)
                offset *= scale;
        }

        bool getOutlineForGlyph (int glyph, juce::Path& path) override
        {
            if (! source->getOutlineForGlyph (glyph, path))
                return false;

            path.applyTransform (juce::AffineTransform::scale (scale).translated (0.0f, shift));
            return true;
        }

    private:
        juce::Typeface::Ptr source;
        float scale, shift;
    };

    // Height above the baseline of a letter's outline, in font heights.
    float heightOf (juce::Typeface& typeface, const juce::String& letter)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface.getGlyphPositions (letter, glyphs, offsets);
        juce::Path outline;

        if (glyphs.isEmpty() || ! typeface.getOutlineForGlyph (glyphs.getFirst(), outline))
            return 0.0f;

        return -outline.getBounds().getY();
    }

    // Capitals at about 0.6 of the line height, as a marker pen writes them,
    // and the middle of the letters on the middle of the line.
    juce::Typeface::Ptr enlarge (juce::Typeface::Ptr source)
    {
        const auto capital = heightOf (*source, "H"), small = heightOf (*source, "x");

        if (capital <= 0.0f || small <= 0.0f)
            return source;

        const auto scale = juce::jlimit (1.0f, 2.0f, 0.6f / capital);
        const auto letterMiddle = -scale * (capital + small) * 0.25f;
        const auto lineMiddle = (source->getDescent() - source->getAscent()) * 0.5f;
        return new EnlargedTypeface (source, scale, lineMiddle - letterMiddle);
    }
}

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

            if (character < 0x20)
                continue;

            if (! runs.isEmpty() && runs.getReference (runs.size() - 1).getEnd() == character)
                runs.getReference (runs.size() - 1).setEnd (character + 1);
            else
                runs.add ({ character, character + 1 });
        }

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

    auto font = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    const auto runs = getMappedCharacters (fontFile);

    if (font == nullptr || runs.isEmpty())
        return {};

    const auto source = enlarge (font);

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
