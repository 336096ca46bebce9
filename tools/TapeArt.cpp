/*
 * Paints one piece of masking tape into an image, working from a single outline path. The outline
 * is a plain rectangle for the middle piece and a jagged shape for either end. That same path is
 * filled twice as shadow, then as paper, and finally clips the crepe lines, so the order of the
 * calls is the order of the layers. The middle piece gets a last pass over its pixels to make it
 * tile.
 */
#include "tools/TapeArt.h"

#include "tools/ArtCanvas.h"
#include "tools/ArtPainting.h"

#include <cstring>

namespace qs::tools
{

namespace
{
    using juce::Colour;

    // The body runs from y = 3 to y = 38 in a 42 pixel image; the lowest shadow, shifted by 2.8,
    // ends at 40.8 and still fits.
    constexpr float bodyTop = 3.0f, bodyBottom = (float) TapeArt::height - 4.0f;

    // The torn edge: a jagged line down the tape, the same for every build.
    juce::Path tornEdge (float x, bool tearOnLeft, float width)
    {
        juce::Path body;
        // The straight side lies opposite the tear, where the end piece meets the middle.
        const auto inner = tearOnLeft ? x + width : x;
        body.startNewSubPath (inner, bodyTop);

        constexpr int teeth = 14;
        // Fifteen points, both ends included, 35 / 14 = 2.5 pixels apart.
        for (int i = 0; i <= teeth; ++i)
        {
            const auto y = bodyTop + (bodyBottom - bodyTop) * (float) i / (float) teeth;
            // The noise depends only on the tooth and the side, so the two ends tear differently
            // but repeatably.
            const auto depth = 1.6f + 1.4f * art::noise (i, tearOnLeft ? 1 : 2, 0x7a9eu);
            const auto edgeX = tearOnLeft ? x + depth : x + width - depth;
            body.lineTo (edgeX, y);
        }

        body.lineTo (inner, bodyBottom);
        body.closeSubPath();
        return body;
    }

    void fillTape (juce::Graphics& g, const juce::Path& body)
    {
        // Its shadow falls a little below it.
        g.setColour (juce::Colours::black.withAlpha (0.16f));
        g.fillPath (body, juce::AffineTransform::translation (0.0f, 1.6f));
        g.setColour (juce::Colours::black.withAlpha (0.1f));
        g.fillPath (body, juce::AffineTransform::translation (0.0f, 2.8f));

        // Crepe paper, slightly translucent, a little darker at its edges.
        juce::ColourGradient paper (Colour (0xf0e2d3a8), 0.0f, bodyTop, Colour (0xf0d6c593), 0.0f, bodyBottom, false);
        paper.addColour (0.12, Colour (0xf2ece0ba));
        paper.addColour (0.85, Colour (0xf2e6d8ad));
        g.setGradientFill (paper);
        g.fillPath (body);
    }

    // Fine crepe lines along the tape, the same in every column so the middle tiles.
    void drawCrepe (juce::Graphics& g, const juce::Path& body, float width)
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (body);

        // Half-pixel rows: 35 * 2 = 70 of them cover the body.
        for (int row = 0; row < (int) ((bodyBottom - bodyTop) * 2.0f); ++row)
        {
            // The sign picks a light or dark line, the magnitude its opacity.
            const auto n = art::noise (row, 5, 0x3c1u);
            g.setColour ((n > 0 ? juce::Colours::white : Colour (0xff8a7545)).withAlpha (std::abs (n) * 0.12f));
            g.fillRect (juce::Rectangle<float> (0.0f, bodyTop + (float) row * 0.5f, width, 0.5f));
        }

        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.fillRect (juce::Rectangle<float> (0.0f, bodyTop, width, 0.5f));
        g.setColour (Colour (0x40806a3a));
        g.fillRect (juce::Rectangle<float> (0.0f, bodyBottom - 0.5f, width, 0.5f));
    }
}

juce::Image TapeArt::draw (Piece piece)
{
    const auto width = piece == Piece::middle ? middleWidth : endWidth;
    ArtCanvas canvas (width, height);
    auto& g = canvas.graphics();

    juce::Path body;

    if (piece == Piece::middle)
        body.addRectangle (0.0f, bodyTop, (float) width, bodyBottom - bodyTop);
    else
        body = tornEdge (0.0f, piece == Piece::start, (float) width);

    fillTape (g, body);
    drawCrepe (g, body, (float) width);
    auto image = canvas.release();

    // The middle is tiled: every column the same, whatever the edges' smoothing did.
    if (piece == Piece::middle)
    {
        // Column 0 is the source, so copying starts at x = 1; the block ends the pixel access
        // before the image is returned.
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

        for (int y = 0; y < pixels.height; ++y)
            for (int x = 1; x < pixels.width; ++x)
                std::memcpy (pixels.getPixelPointer (x, y), pixels.getPixelPointer (0, y), (size_t) pixels.pixelStride);
    }

    return image;
}

} // namespace qs::tools
