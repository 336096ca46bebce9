#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace qs::tools
{

/** The rotary knobs: one image per position, frame 0 at the minimum, the
    pointer turning through 270 degrees, transparent around the body. */
class KnobArt
{
public:
    enum class Style
    {
        charcoal,        // soft black knob with a cream pointer (the light panel)
        charcoalAccent,  // the same with an orange pointer (the light panel's main control)
        aluminium        // spun aluminium cap on a black grip (the dark panel)
    };

    static constexpr int width = 109, height = 89, frameCount = 101;

    /** Where the knob's axis sits in the sprite, and the radius of its skirt:
        the panels print their scales around it. */
    static juce::Point<float> getCentre() noexcept { return { width * 0.5f, height * 0.5f }; }
    static constexpr float skirtRadius = 29.0f;

    static juce::Image drawFrame (Style style, float position);
    static std::vector<juce::Image> drawFrames (Style style);
};

} // namespace qs::tools
