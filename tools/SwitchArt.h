#pragma once

#include "tools/ArtFonts.h"

#include <juce_graphics/juce_graphics.h>

namespace qs::tools
{

/** The big model switch: a chrome bat lever on an engraved steel plate,
    "361" at the top and "180" at the bottom, with a lamp by the chosen one. */
class SwitchArt
{
public:
    static constexpr int width = 61, height = 101;

    enum class Lever { up, down, middle };

    static juce::Image draw (const ArtFonts& fonts, Lever lever, bool highlighted);
};

} // namespace qs::tools
