/*
 * Maps between the physical pixels of an image and logical units, where one unit is a block of
 * scale by scale pixels. The bounds are worked out once at construction; drawing and hit testing
 * convert logical coordinates on each call, and do nothing for a null image or a scale that is not
 * positive.
 */
#include "framework/resources/ScaledImage.h"

namespace zt
{

ScaledImage::ScaledImage (const juce::Image& sourceImage, int pixelScale)
    : image (sourceImage), scale (pixelScale)
{
    updateBounds();
}

ScaledImage::ScaledImage (juce::InputStream& stream, int pixelScale)
    : image (juce::ImageFileFormat::loadFrom (stream)), scale (pixelScale)
{
    updateBounds();
}

void ScaledImage::updateBounds()
{
    if (image.isNull() || scale <= 0)
    {
        bounds = {};
        floatBounds = {};
        return;
    }

    // Integer bounds drop a partial unit: 101 pixels at scale 2 are 50 units here and 50.5 in the
    // float bounds.
    bounds = { image.getWidth() / scale, image.getHeight() / scale };
    floatBounds = { (float) image.getWidth() / (float) scale, (float) image.getHeight() / (float) scale };
}

void ScaledImage::drawAt (juce::Graphics& g, int x, int y) const
{
    if (image.isNull() || scale <= 0)
        return;

    juce::Graphics::ScopedSaveState saved (g);
    // The context shrinks by the scale, so positions are multiplied by it: at scale 2, x = 10
    // becomes 20 and lands on logical 10 again.
    g.addTransform (juce::AffineTransform::scale (1.0f / (float) scale));
    g.drawImageAt (image, x * scale, y * scale, false);
}

void ScaledImage::drawRegion (juce::Graphics& g, juce::Rectangle<int> destination, juce::Rectangle<int> source) const
{
    if (image.isNull() || scale <= 0)
        return;

    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (1.0f / (float) scale));
    g.drawImage (image,
                 destination.getX() * scale, destination.getY() * scale,
                 destination.getWidth() * scale, destination.getHeight() * scale,
                 source.getX() * scale, source.getY() * scale,
                 source.getWidth() * scale, source.getHeight() * scale,
                 false);
}

bool ScaledImage::isOpaqueAt (int x, int y) const
{
    if (image.isNull() || scale <= 0)
        return false;

    // At scale 2 the point (3, 5) covers columns 6 to 7 and rows 10 to 11. Pixels outside the
    // image read as transparent, so a point beyond the edge gives false.
    for (int row = y * scale; row < y * scale + scale; ++row)
        for (int column = x * scale; column < x * scale + scale; ++column)
            if (image.getPixelAt (column, row).getAlpha() == 255)
                return true;

    return false;
}

} // namespace zt
