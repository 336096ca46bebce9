#pragma once

#include "tools/ArtFonts.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace qs::tools
{

/** The "Vocal Mod" cassette: a tape whose label rolls from "A-TYPE" (frame 0,
    off) to "NOISE STRESSOR" (the last frame, on) while its reels turn. */
class CassetteArt
{
public:
    static constexpr int width = 272, height = 55, frameCount = 13;

    /** The shell, in the sprite's units: the editor's click area lies exactly over it. */
    static juce::Rectangle<int> getShell() noexcept { return { 6, 4, 255, 45 }; }

    static juce::Image drawFrame (const ArtFonts& fonts, int frame);
    static std::vector<juce::Image> drawFrames (const ArtFonts& fonts);

    /** Opaque over the shell, clear elsewhere. */
    static juce::Image drawHitMask();
};

} // namespace qs::tools
