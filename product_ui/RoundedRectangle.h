#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vaxo
{

/** Four independent corner radii; 0 or less leaves a corner square. */
struct CornerRadii
{
    float topLeft = 0.0f;
    float topRight = 0.0f;
    float bottomLeft = 0.0f;
    float bottomRight = 0.0f;
};

/** Appends one closed clockwise outline of the rectangle with its corners
    rounded by the radii, each cut to half the shorter side. */
void addRoundedRectangle (juce::Path& path, juce::Rectangle<float> area, const CornerRadii& radii);

/** Fills that outline in the colour, leaving the graphics state as it was. */
void fillRoundedRectangle (juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> area, const CornerRadii& radii);

} // namespace vaxo
