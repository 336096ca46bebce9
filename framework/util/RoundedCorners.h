#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zt
{

/** Adds one closed clockwise sub-path: a rectangle whose corners are each
    rounded with the radius or left square. */
void addRoundedRectangleWithCorners (juce::Path& path,
                                     bool roundTopLeft, bool roundTopRight,
                                     bool roundBottomRight, bool roundBottomLeft,
                                     float x, float y, float width, float height, float radius);

/** Fills that shape for the area with the current fill. */
void fillRoundedRectangleWithCorners (juce::Graphics& g, juce::Rectangle<float> area,
                                      bool roundTopLeft, bool roundTopRight,
                                      bool roundBottomRight, bool roundBottomLeft, float radius);

/** Strokes the outline of that shape with the thickness. */
void drawRoundedRectangleWithCorners (juce::Graphics& g, juce::Rectangle<float> area,
                                      bool roundTopLeft, bool roundTopRight,
                                      bool roundBottomRight, bool roundBottomLeft,
                                      float radius, float thickness);

} // namespace zt
