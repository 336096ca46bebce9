#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace qs::tools
{

/** The segmented level meter behind glass: frame n lights the first n of its
    22 segments, so frame 0 (-48 dB or below) is dark and frame 22 (0 dB or
    above) lights them all. */
class MeterArt
{
public:
    static constexpr int width = 248, height = 16, segments = 22, frameCount = segments + 1;
    static constexpr float lowestDb = -48.0f;

    /** The x of a level on the meter, in the sprite's units: the centre of the
        segment that lights first at that level. The panel prints its scale there. */
    static float xForDb (float dB) noexcept;

    static juce::Image drawFrame (int litSegments);
    static std::vector<juce::Image> drawFrames();
};

} // namespace qs::tools
