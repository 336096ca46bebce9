/*
 * Supplies stateless drawing routines: a hash-based noise, a grain filter built on it, painters
 * for text, shadows and screws, and the geometry of rotary controls. The painters work in the
 * units of the graphics context they are given, while the grain filter writes straight to the
 * image's pixels.
 */
#include "tools/ArtPainting.h"

#include <cmath>

namespace qs::tools::art
{

float noise (int x, int y, juce::uint32 seed) noexcept
{
    // A 32-bit integer hash (a few rounds of multiply and xor-shift).
    auto h = (juce::uint32) x * 0x8da6b343u ^ (juce::uint32) y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    // Multiplying carries a change only towards the higher bits, so the shifts fold it back down;
    // the result is taken from the low 16.
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // Maps 0..65535 onto the range: 0 gives -1, and 65535 gives 65535 / 32767.5 - 1 = 1.
    return (float) (h & 0xffffu) / 32767.5f - 1.0f;
}

void addGrain (juce::Image& image, juce::Rectangle<int> pixelArea, float amount, float streak, juce::uint32 seed)
{
    // BitmapData must lie within the image, so the area is clipped first; x and y below count from
    // the clipped corner.
    const auto area = pixelArea.getIntersection (image.getBounds());
    juce::Image::BitmapData pixels (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                    juce::Image::BitmapData::readWrite);

    for (int y = 0; y < area.getHeight(); ++y)
    {
        const auto row = noise (0, area.getY() + y, seed + 1);

        for (int x = 0; x < area.getWidth(); ++x)
        {
            // The noise takes image coordinates, so a pixel's grain doesn't depend on where the
            // area begins. Integer division gives neighbours one value: columns 0 to 22 share px /
            // 23 = 0.
            const int px = area.getX() + x, py = area.getY() + y;
            // Brushed grain: a value that drifts slowly along the row.
            const auto along = noise (px / 23, py, seed + 2) * 0.5f + noise (px / 7, py, seed + 3) * 0.5f;
            // With streak in [0, 1] the weights add up to 1, which keeps grain within [-1, 1].
            const auto grain = (1.0f - streak) * noise (px, py, seed) + streak * (0.6f * along + 0.4f * row);
            auto colour = pixels.getPixelColour (x, y);

            if (colour.getAlpha() == 0)
                continue;

            const auto delta = grain * amount;
            colour = delta > 0 ? colour.brighter (delta) : colour.darker (-delta);
            pixels.setPixelColour (x, y, colour);
        }
    }
}

void drawSpacedText (juce::Graphics& g, const juce::String& text, juce::Font font, float spacing,
                     juce::Rectangle<float> area, juce::Justification justification, juce::Colour colour)
{
    font.setExtraKerningFactor (spacing);
    // The spacing after the last letter would push centred text to the left.
    const auto trailing = font.getHeight() * spacing;
    auto box = area;

    if (justification.testFlags (juce::Justification::horizontallyCentred))
        box = box.withTrimmedLeft (-trailing * 0.5f).withTrimmedRight (trailing * 0.5f);
    else if (justification.testFlags (juce::Justification::right))
        box = box.withTrimmedLeft (-trailing).translated (trailing, 0.0f);

    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, box, justification, false);
}

void drawShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius, juce::Point<int> offset)
{
    // DropShadow blurs at the context's logical size; draw it at the pixel
    // scale so the blur is as fine as the art.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    juce::Graphics::ScopedSaveState saved (g);
    // The context shrinks by the factor that the path, radius and offset grow by, so the shadow
    // keeps its place and size. At scale 2, a radius of 4 becomes 8 and an offset of 2 becomes 4.
    g.addTransform (juce::AffineTransform::scale (1.0f / scale));
    auto scaled = path;
    scaled.applyTransform (juce::AffineTransform::scale (scale));
    juce::DropShadow (colour, juce::roundToInt ((float) radius * scale), offset * juce::roundToInt (scale)).drawForPath (g, scaled);
}

void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle, bool onDarkPanel)
{
    const auto outer = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);

    // The countersink: a ring darker at the top, where the panel shades it.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (onDarkPanel ? 0.7f : 0.35f), outer.getX(), outer.getY(),
                                             juce::Colours::white.withAlpha (onDarkPanel ? 0.18f : 0.8f), outer.getRight(), outer.getBottom(), false));
    g.fillEllipse (outer.expanded (1.2f));

    // The head: bright steel, lit from the top left.
    const auto head = outer.reduced (radius * 0.08f);
    juce::ColourGradient steel (juce::Colour (0xfff4f4f2), head.getX() + head.getWidth() * 0.25f, head.getY() + head.getHeight() * 0.2f,
                                juce::Colour (0xff6d6f73), head.getRight(), head.getBottom(), true);
    steel.addColour (0.55, juce::Colour (0xffb7b9bc));
    g.setGradientFill (steel);
    g.fillEllipse (head);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.drawEllipse (head, 0.5f);

    // The cross recess.
    juce::Path cross;
    const auto arm = radius * 0.62f, width = radius * 0.26f;
    cross.addRectangle (-arm, -width * 0.5f, arm * 2.0f, width);
    cross.addRectangle (-width * 0.5f, -arm, width, arm * 2.0f);
    // The cross is built around the origin so that it turns about its own middle; moving it first
    // would swing it around the context's origin.
    cross.applyTransform (juce::AffineTransform::rotation (slotAngle).translated (centre));
    g.setColour (juce::Colour (0xff2b2c2e));
    g.fillPath (cross);
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.strokePath (cross, juce::PathStrokeType (0.35f), juce::AffineTransform::translation (0.35f, 0.35f));
}

float rotaryAngle (float position) noexcept
{
    const auto range = juce::degreesToRadians (270.0f);
    // Positions outside the range stop at the ends: 0 gives -135 degrees, 0.5 gives 0 and 1 gives
    // 135.
    return -range * 0.5f + range * juce::jlimit (0.0f, 1.0f, position);
}

juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle) noexcept
{
    // y grows downwards, so the cosine is subtracted: angle 0 lands at centre.y - radius, straight
    // up.
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

} // namespace qs::tools::art
