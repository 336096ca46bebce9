#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qs::tools
{

/** The three Open Sans faces the printed labels use, read from their files so
    that the art never depends on the fonts installed on the building machine. */
class ArtFonts
{
public:
    explicit ArtFonts (const juce::File& openSansFolder);

    bool isComplete() const noexcept;

    juce::Font regular (float height) const   { return make (regularFace, height); }
    juce::Font semibold (float height) const  { return make (semiboldFace, height); }
    juce::Font bold (float height) const      { return make (boldFace, height); }

private:
    static juce::Typeface::Ptr load (const juce::File& file);
    static juce::Font make (const juce::Typeface::Ptr& face, float height);

    juce::Typeface::Ptr regularFace, semiboldFace, boldFace;
};

} // namespace qs::tools
