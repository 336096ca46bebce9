#pragma once

#include "tools/ArtFonts.h"
#include "tools/SpriteArchive.h"

#include <vector>

namespace qs::tools
{

/** Draws the product's twelve sprite archives. */
class ProductSprites
{
public:
    /** In the asset registry's order of registration. */
    static std::vector<SpriteArchive> draw (const ArtFonts& fonts, const juce::MemoryBlock& scribbleTypeface);
};

} // namespace qs::tools
