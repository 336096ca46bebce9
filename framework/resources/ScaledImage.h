#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zt
{

/** An image whose pixels are drawn at an integer number of pixels per logical
    unit, with its logical bounds. A copyable value; the pixel data is shared.
*/
class ScaledImage
{
public:
    ScaledImage() = default;
    ScaledImage (const juce::Image& image, int scale);

    /** Decodes the stream with JUCE's image formats; an undecodable stream
        gives a null image. */
    ScaledImage (juce::InputStream& stream, int scale);

    int getWidth() const noexcept              { return bounds.getWidth(); }
    int getHeight() const noexcept             { return bounds.getHeight(); }
    juce::Rectangle<int> getBounds() const noexcept { return bounds; }
    float getFloatHeight() const noexcept      { return floatBounds.getHeight(); }
    juce::Rectangle<float> getFloatBounds() const noexcept { return floatBounds; }
    int getScale() const noexcept              { return scale; }
    const juce::Image& getImage() const noexcept { return image; }
    bool isNull() const noexcept               { return image.isNull(); }

    /** Draws the whole image at logical (x, y) in its logical size. */
    void drawAt (juce::Graphics& g, int x, int y) const;

    /** Draws a logical source rectangle of the image into a logical destination rectangle. */
    void drawRegion (juce::Graphics& g, juce::Rectangle<int> destination, juce::Rectangle<int> source) const;

    /** True when a pixel of the block that the logical point covers is fully opaque. */
    bool isOpaqueAt (int x, int y) const;

private:
    void updateBounds();

    juce::Image image;
    int scale = 0;
    juce::Rectangle<int> bounds;
    juce::Rectangle<float> floatBounds;
};

} // namespace zt
