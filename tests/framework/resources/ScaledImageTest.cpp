/*
 * Checks an image wrapper that holds pixels with a whole-number scale and answers in logical
 * units, which are pixels divided by scale. The tests cover sizes, decoding from a stream, opacity
 * by block and drawing. The drawing test paints on cleared canvases and probes pixels just inside
 * and just outside the expected area.
 */
#include "framework/resources/ScaledImage.h"

#include <gtest/gtest.h>

namespace
{
    juce::Image filledImage (int width, int height, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        image.clear (image.getBounds(), colour);
        return image;
    }
}

TEST (ScaledImage, LogicalSizeIsPixelSizeOverScale)
{
    const auto pixels = filledImage (200, 100, juce::Colours::red);

    const zt::ScaledImage twice (pixels, 2);
    EXPECT_EQ (twice.getWidth(), 100);
    EXPECT_EQ (twice.getHeight(), 50);
    EXPECT_FLOAT_EQ (twice.getFloatHeight(), 50.0f);
    EXPECT_EQ (twice.getBounds(), juce::Rectangle<int> (0, 0, 100, 50));

    const zt::ScaledImage thrice (pixels, 3);
    // 200 / 3 and 100 / 3 are cut to whole units, 66 and 33, while the float height keeps the
    // fraction.
    EXPECT_EQ (thrice.getWidth(), 66);
    EXPECT_EQ (thrice.getHeight(), 33);
    EXPECT_NEAR (thrice.getFloatHeight(), 33.333f, 0.001f);

    const zt::ScaledImage empty;
    EXPECT_TRUE (empty.isNull());
    // With scale 0, the bounds and the opacity must be answered without dividing by it.
    EXPECT_EQ (empty.getScale(), 0);
    EXPECT_TRUE (empty.getBounds().isEmpty());
    EXPECT_FALSE (empty.isOpaqueAt (0, 0));
}

TEST (ScaledImage, DecodesAStreamOrGivesANullImage)
{
    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (filledImage (8, 6, juce::Colours::blue), png));

    // Here false means no copy: the stream reads png's own memory, so png has to outlive it.
    juce::MemoryInputStream good (png.getData(), png.getDataSize(), false);
    const zt::ScaledImage decoded (good, 2);
    EXPECT_EQ (decoded.getImage().getWidth(), 8);
    EXPECT_EQ (decoded.getBounds(), juce::Rectangle<int> (0, 0, 4, 3));

    juce::MemoryInputStream bad ("not an image", 12, false);
    const zt::ScaledImage undecoded (bad, 2);
    EXPECT_TRUE (undecoded.isNull());
    EXPECT_TRUE (undecoded.getBounds().isEmpty());
}

// A logical point is opaque when any pixel of its scale x scale block is.
TEST (ScaledImage, OpacityLooksAtTheWholePixelBlock)
{
    juce::Image pixels (juce::Image::ARGB, 4, 4, true);
    pixels.setPixelAt (3, 1, juce::Colours::black);                     // block (1, 0)
    pixels.setPixelAt (0, 2, juce::Colours::black.withAlpha ((juce::uint8) 254)); // block (0, 1), not opaque

    const zt::ScaledImage image (pixels, 2);
    // Alpha must be 255 to count as opaque. Point (5, 5) maps to pixel (10, 10), off the 4 x 4
    // image, and gives false, as does the negative one.
    EXPECT_FALSE (image.isOpaqueAt (0, 0));
    EXPECT_TRUE (image.isOpaqueAt (1, 0));
    EXPECT_FALSE (image.isOpaqueAt (0, 1));
    EXPECT_FALSE (image.isOpaqueAt (1, 1));
    EXPECT_FALSE (image.isOpaqueAt (5, 5));
    EXPECT_FALSE (image.isOpaqueAt (-1, 0));
}

// Drawn at logical (x, y) in logical size: a 2x image covers half its pixels on a 1x canvas.
TEST (ScaledImage, DrawsInLogicalUnits)
{
    const zt::ScaledImage image (filledImage (8, 8, juce::Colours::red), 2);

    juce::Image canvas (juce::Image::ARGB, 10, 10, true);
    {
        juce::Graphics g (canvas);
        image.drawAt (g, 3, 2);
    }

    // 8 pixels at scale 2 make 4 units, so columns 3 to 6 and rows 2 to 5 are red, and column 7
    // and row 6 are the first clear ones.
    EXPECT_EQ (canvas.getPixelAt (3, 2), juce::Colours::red);
    EXPECT_EQ (canvas.getPixelAt (6, 5), juce::Colours::red);
    EXPECT_EQ (canvas.getPixelAt (7, 5).getAlpha(), 0);
    EXPECT_EQ (canvas.getPixelAt (2, 2).getAlpha(), 0);
    EXPECT_EQ (canvas.getPixelAt (3, 6).getAlpha(), 0);

    juce::Image region (juce::Image::ARGB, 10, 10, true);
    {
        juce::Graphics g (region);
        // The first rectangle is the target and the second the source, both logical: the source
        // covers image pixels 4 to 7 each way and lands on canvas pixels 1 and 2.
        image.drawRegion (g, { 1, 1, 2, 2 }, { 2, 2, 2, 2 });
    }

    EXPECT_EQ (region.getPixelAt (1, 1), juce::Colours::red);
    EXPECT_EQ (region.getPixelAt (2, 2), juce::Colours::red);
    EXPECT_EQ (region.getPixelAt (3, 3).getAlpha(), 0);
    EXPECT_EQ (region.getPixelAt (0, 0).getAlpha(), 0);
}
