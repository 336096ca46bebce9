/*
 * Loads three typefaces from one folder and builds fonts from them at a requested height. A file
 * that cannot be read leaves a null face, so isComplete() has to be checked before a font is asked
 * for.
 */
#include "tools/ArtFonts.h"

namespace qs::tools
{

ArtFonts::ArtFonts (const juce::File& openSansFolder)
    : regularFace (load (openSansFolder.getChildFile ("OpenSans-Regular.ttf"))),
      semiboldFace (load (openSansFolder.getChildFile ("OpenSans-Semibold.ttf"))),
      boldFace (load (openSansFolder.getChildFile ("OpenSans-Bold.ttf")))
{
}

bool ArtFonts::isComplete() const noexcept
{
    return regularFace != nullptr && semiboldFace != nullptr && boldFace != nullptr;
}

juce::Typeface::Ptr ArtFonts::load (const juce::File& file)
{
    juce::MemoryBlock data;

    // An empty file counts as unreadable: both cases give the null face that isComplete() looks
    // for.
    if (! file.loadFileAsData (data) || data.isEmpty())
        return {};

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

juce::Font ArtFonts::make (const juce::Typeface::Ptr& face, float height)
{
    // A null typeface would crash juce::Font; the tool refuses to draw without all three.
    jassert (face != nullptr);
    return juce::Font (face).withHeight (height);
}

} // namespace qs::tools
