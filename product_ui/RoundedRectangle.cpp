/*
 * Builds the outline from quarter circles and plain corners, clockwise from the top left, and
 * fills it through the same builder.
 */
#include "product_ui/RoundedRectangle.h"

namespace vaxo
{

void addRoundedRectangle (juce::Path& path, juce::Rectangle<float> area, const CornerRadii& radii)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // In a 40 by 10 area the limit is 5, so a radius of 8 becomes 5 and the two arcs on a short
    // side meet without overlapping.
    const auto limit = juce::jmin (w * 0.5f, h * 0.5f);
    // A negative radius passes through unchanged and then fails the test for an arc.
    const auto cut = [limit] (float radius) { return juce::jmin (radius, limit); };
    constexpr auto pi = juce::MathConstants<float>::pi;
    constexpr auto halfPi = juce::MathConstants<float>::halfPi;

    // Arcs run clockwise from twelve o'clock; every arc after the first is
    // joined to the outline by a straight line to its start.
    if (const auto r = cut (radii.topLeft); r > 0.0f)
        path.addCentredArc (x + r, y + r, r, r, 0.0f, -halfPi, 0.0f, true);
    else
        path.startNewSubPath (x, y);

    if (const auto r = cut (radii.topRight); r > 0.0f)
        path.addCentredArc (x + w - r, y + r, r, r, 0.0f, 0.0f, halfPi, false);
    else
        path.lineTo (x + w, y);

    if (const auto r = cut (radii.bottomRight); r > 0.0f)
        path.addCentredArc (x + w - r, y + h - r, r, r, 0.0f, halfPi, pi, false);
    else
        path.lineTo (x + w, y + h);

    if (const auto r = cut (radii.bottomLeft); r > 0.0f)
        path.addCentredArc (x + r, y + h - r, r, r, 0.0f, pi, 1.5f * pi, false);
    else
        path.lineTo (x, y + h);

    // Closing draws the left edge, from the bottom left corner's end up to where the top left
    // corner began.
    path.closeSubPath();
}

void fillRoundedRectangle (juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> area, const CornerRadii& radii)
{
    juce::Path outline;
    addRoundedRectangle (outline, area, radii);

    // Puts the caller's colour back on return.
    const juce::Graphics::ScopedSaveState saved (g);
    g.setColour (colour);
    g.fillPath (outline);
}

} // namespace vaxo
