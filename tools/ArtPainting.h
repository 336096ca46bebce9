#pragma once

#include <juce_graphics/juce_graphics.h>

// Drawing helpers shared by every piece of the editor's art. Nothing here
// reads the clock or a random source: the same calls give the same pixels.
namespace qs::tools::art
{

/** A value in [-1, 1] that depends only on its arguments. */
float noise (int x, int y, juce::uint32 seed) noexcept;

/** Grain on the image's pixels in the area (in pixels): each pixel's
    brightness moves by up to `amount`; `streak` in [0, 1] stretches the grain
    along rows, like brushed metal. Transparent pixels stay as they are. */
void addGrain (juce::Image& image, juce::Rectangle<int> pixelArea, float amount, float streak, juce::uint32 seed);

/** Text in capitals with the given letter spacing (a fraction of the height). */
void drawSpacedText (juce::Graphics& g, const juce::String& text, juce::Font font, float spacing,
                     juce::Rectangle<float> area, juce::Justification justification, juce::Colour colour);

/** A soft shadow of the path, blurred over `radius`, moved by `offset`. */
void drawShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius, juce::Point<int> offset);

/** A countersunk cross-head screw seen from the front, lit from the top left. */
void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle, bool onDarkPanel);

/** The angle of a rotary control at proportion `position` (0..1): 270 degrees
    in all, from the lower left through the top to the lower right, in radians
    clockwise from twelve o'clock. */
float rotaryAngle (float position) noexcept;

/** A point at `radius` from `centre` in the direction of a rotary angle. */
juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle) noexcept;

} // namespace qs::tools::art
