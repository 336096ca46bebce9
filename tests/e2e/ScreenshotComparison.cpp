/*
 * Looks up each screenshot pixel among the reference pixels around it and keeps the number of
 * misses, the rectangle around them and a picture that shows them. The constructor does all the
 * work; describe only reports what it stored. When the sizes differ or an image is invalid, the
 * constructor returns early with a count of 0, so the count means nothing without sameSize.
 */
#include "tests/e2e/ScreenshotComparison.h"

namespace
{
    bool isClose (juce::Colour a, juce::Colour b)
    {
        // The limit is inclusive: 10 against 50 is close, 10 against 51 is not.
        const auto near = [] (juce::uint8 x, juce::uint8 y) { return std::abs ((int) x - (int) y) <= ScreenshotComparison::channelTolerance; };
        return near (a.getRed(), b.getRed()) && near (a.getGreen(), b.getGreen()) && near (a.getBlue(), b.getBlue());
    }
} // namespace

ScreenshotComparison::ScreenshotComparison (const juce::Image& screenshot, const juce::Image& reference)
    : sameSize (screenshot.isValid() && reference.isValid() && screenshot.getBounds() == reference.getBounds())
{
    if (! sameSize)
        return;

    const auto width = screenshot.getWidth();
    const auto height = screenshot.getHeight();
    differenceMap = juce::Image (juce::Image::RGB, width, height, false);

    const juce::Image::BitmapData shot (screenshot, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData expected (reference, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData map (differenceMap, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto colour = shot.getPixelColour (x, y);
            auto found = false;

            // Stops at the first close pixel. Positions outside the image are skipped, so a corner
            // pixel has four candidates instead of nine.
            for (int dy = -1; dy <= 1 && ! found; ++dy)
                for (int dx = -1; dx <= 1 && ! found; ++dx)
                    if (x + dx >= 0 && x + dx < width && y + dy >= 0 && y + dy < height)
                        found = isClose (colour, expected.getPixelColour (x + dx, y + dy));

            if (! found)
            {
                ++differingPixels;
                differingArea = differingArea.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                                        : differingArea.getUnion ({ x, y, 1, 1 });
            }

            map.setPixelColour (x, y, found ? colour.withMultipliedBrightness (0.3f) : juce::Colours::red);
        }
    }
}

juce::String ScreenshotComparison::describe() const
{
    if (! sameSize)
        return "the screenshot and the reference differ in size, or one is missing";

    return juce::String (differingPixels) + " pixels differ (at most " + juce::String (maximumDifferingPixels)
           + " may), within " + differingArea.toString();
}
