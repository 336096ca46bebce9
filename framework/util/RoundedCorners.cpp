/*
 * Builds a rectangle path whose corners are round or square one by one, and fills or strokes it.
 * Both drawing functions make a fresh path through addRoundedRectangleWithCorners, which goes
 * clockwise from the top left corner.
 */
#include "framework/util/RoundedCorners.h"

namespace zt
{

void addRoundedRectangleWithCorners (juce::Path& path,
                                     bool roundTopLeft, bool roundTopRight,
                                     bool roundBottomRight, bool roundBottomLeft,
                                     float x, float y, float width, float height, float radius)
{
    // The radius is not clamped: above half a side's length, two round corners on that side would
    // overlap.
    const float right = x + width;
    const float bottom = y + height;
    const float r = radius;
    const float quarter = juce::MathConstants<float>::halfPi;

    // Each arc is the same quarter turn, rotated onto its corner.
    auto addCorner = [&] (float centreX, float centreY, float rotation)
    {
        // JUCE measures angles clockwise from twelve o'clock, so the unrotated arc runs from the
        // left point to the top one. The final false makes it continue the current sub-path
        // instead of starting another.
        path.addCentredArc (centreX, centreY, r, r, rotation, -quarter, 0.0f, false);
    };

    // With x and y 0, width 100, height 40 and radius 8, the outline starts at (0, 8) and curves
    // to (8, 0).
    if (roundTopLeft)
    {
        path.startNewSubPath (x, y + r);
        addCorner (x + r, y + r, 0.0f);
    }
    else
    {
        path.startNewSubPath (x, y);
    }

    if (roundTopRight)
    {
        path.lineTo (right - r, y);
        addCorner (right - r, y + r, quarter);
    }
    else
    {
        path.lineTo (right, y);
    }

    if (roundBottomRight)
    {
        // In the same example the line ends at (100, 32) and the arc, turned by half a circle, at
        // (92, 40).
        path.lineTo (right, bottom - r);
        addCorner (right - r, bottom - r, juce::MathConstants<float>::pi);
    }
    else
    {
        path.lineTo (right, bottom);
    }

    if (roundBottomLeft)
    {
        path.lineTo (x + r, bottom);
        addCorner (x + r, bottom - r, 3.0f * quarter);
    }
    else
    {
        path.lineTo (x, bottom);
    }

    // Draws the left edge, from (0, 32) back up to (0, 8) in the example.
    path.closeSubPath();
}

void fillRoundedRectangleWithCorners (juce::Graphics& g, juce::Rectangle<float> area,
                                      bool roundTopLeft, bool roundTopRight,
                                      bool roundBottomRight, bool roundBottomLeft, float radius)
{
    juce::Path path;
    addRoundedRectangleWithCorners (path, roundTopLeft, roundTopRight, roundBottomRight, roundBottomLeft,
                                    area.getX(), area.getY(), area.getWidth(), area.getHeight(), radius);
    g.fillPath (path);
}

void drawRoundedRectangleWithCorners (juce::Graphics& g, juce::Rectangle<float> area,
                                      bool roundTopLeft, bool roundTopRight,
                                      bool roundBottomRight, bool roundBottomLeft,
                                      float radius, float thickness)
{
    juce::Path path;
    addRoundedRectangleWithCorners (path, roundTopLeft, roundTopRight, roundBottomRight, roundBottomLeft,
                                    area.getX(), area.getY(), area.getWidth(), area.getHeight(), radius);
    // The stroke is centred on the outline, so half the thickness falls outside the area: 1 unit
    // for a thickness of 2.
    g.strokePath (path, juce::PathStrokeType (thickness), juce::AffineTransform());
}

} // namespace zt
