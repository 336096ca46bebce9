#pragma once

#include "tools/ArtFonts.h"

#include <juce_graphics/juce_graphics.h>

namespace qs::tools
{

/** The two model panels, 930 x 541: the light "361" rack plate and the dark
    anodised "180" plate, with every control's printing, the product name and
    screws, and room left where the editor places the sprites. */
class PanelArt
{
public:
    static constexpr int width = 930, height = 541;

    enum class Model { white361, black180 };

    /** Where the editor places the sprites, in panel coordinates. */
    static constexpr int knobY = 38;
    static juce::Rectangle<int> getSwitchBounds() noexcept    { return { 73, 21, 61, 101 }; }
    static juce::Rectangle<int> getCassetteBounds() noexcept  { return { 577, 43, 272, 55 }; }
    static juce::Rectangle<int> getMeterBounds() noexcept     { return { 559, 62, 248, 16 }; }

    static juce::Image draw (const ArtFonts& fonts, Model model);
};

} // namespace qs::tools
