#pragma once

#include "tools/ArtFonts.h"
#include "tools/SpriteArchive.h"

#include <vector>

namespace qs::tools
{

/** Review pictures of the drawn art: the contact sheet (everything at a
    glance, in logical size) and mocks of the whole editor at the art's pixel
    scale, each sprite where the editor places it. */
class ContactSheet
{
public:
    static juce::Image drawSheet (const std::vector<SpriteArchive>& archives, const ArtFonts& fonts, juce::Typeface::Ptr scribble);
    static juce::Image drawEditorMock (const std::vector<SpriteArchive>& archives, const ArtFonts& fonts,
                                       juce::Typeface::Ptr scribble, bool blackModel);
};

} // namespace qs::tools
