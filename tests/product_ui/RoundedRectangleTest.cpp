/*
 * Checks the shape of rounded rectangles by asking whether sample points lie inside the path, and
 * the fill by reading pixels back. Radii larger than half the shorter side are cut to that half,
 * which turns a rectangle with four large radii into a capsule.
 */
#include "product_ui/RoundedRectangle.h"

#include <gtest/gtest.h>

namespace
{
TEST (RoundedRectangle, EachRadiusRoundsItsOwnCornerCutToHalfTheShorterSide)
{
    // Top-left and bottom-left 8 (cut to 5 on a 20 x 10 rectangle), the other two square.
    juce::Path path;
    vaxo::addRoundedRectangle (path, { 0.0f, 0.0f, 20.0f, 10.0f }, { 8.0f, 0.0f, 8.0f, 0.0f });

    EXPECT_EQ (path.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 20.0f, 10.0f));

    struct Probe { float x, y; bool inside; const char* where; };
    // With radius 5 the corner centre is (5, 5). The point (0.6, 0.6) is about 6.2 away and so
    // outside, while (0.4, 5) is 4.6 away and inside.
    const Probe probes[] = {
        { 0.6f, 0.6f, false, "top-left corner is rounded" },
        { 0.6f, 9.4f, false, "bottom-left corner is rounded" },
        { 19.6f, 0.4f, true, "top-right corner is square" },
        { 19.6f, 9.6f, true, "bottom-right corner is square" },
        { 0.4f, 5.0f, true, "the round ends meet at the middle of the left side" },
        { 10.0f, 5.0f, true, "centre" },
    };

    for (const auto& p : probes)
        EXPECT_EQ (path.contains (p.x, p.y), p.inside) << p.where;
}

TEST (RoundedRectangle, LargeRadiiMakeACapsule)
{
    juce::Path path;
    vaxo::addRoundedRectangle (path, { 10.0f, 20.0f, 20.0f, 10.0f }, { 8.0f, 8.0f, 8.0f, 8.0f });

    // Inside a capsule of radius 5: within 5 of the segment joining the two end centres.
    const auto distanceToSpine = [] (float x, float y)
    {
        // The end centres lie 5 in from each side, at x 15 and 25. For (10.25, 20.25) the nearest
        // is 15, giving a distance of about 6.7, which is outside.
        const auto nearestX = juce::jlimit (15.0f, 25.0f, x);
        return juce::Point<float> (x, y).getDistanceFrom ({ nearestX, 25.0f });
    };

    for (float x = 10.25f; x < 30.0f; x += 0.5f)
    {
        for (float y = 20.25f; y < 30.0f; y += 0.5f)
        {
            const auto distance = distanceToSpine (x, y);

            // Points within 0.05 of the outline are skipped, since a path only approximates a true
            // circle there.
            if (std::abs (distance - 5.0f) > 0.05f)
            {
                ASSERT_EQ (path.contains (x, y), distance < 5.0f) << x << ", " << y;
            }
        }
    }
}

TEST (RoundedRectangle, FillLeavesTheGraphicsStateAsItWas)
{
    juce::Image image (juce::Image::ARGB, 20, 10, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::blue);

    vaxo::fillRoundedRectangle (g, juce::Colours::red, { 0.0f, 0.0f, 10.0f, 10.0f }, {});
    // No colour is set before this fill, so the right half turns blue only if the call above put
    // the earlier colour back.
    g.fillRect (10, 0, 10, 10);

    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (15, 5), juce::Colours::blue);
}
} // namespace
