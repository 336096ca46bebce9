#pragma once

#include <juce_graphics/juce_graphics.h>

/** Compares a screenshot with a reviewed reference image, tolerant of what a
    font or rasteriser update changes (edges moved by a pixel, slightly other
    shades) but not of a control that is missing, moved or drawn otherwise.

    A pixel differs when no reference pixel within one pixel of it has all
    three channels within the tolerance; the images match when they have the
    same size and few pixels differ.
*/
class ScreenshotComparison
{
public:
    static constexpr int channelTolerance = 40;
    /** About a fiftieth of a knob: a hinting change stays below it, a lost control never does. */
    static constexpr int maximumDifferingPixels = 200;

    ScreenshotComparison (const juce::Image& screenshot, const juce::Image& reference);

    bool matches() const noexcept { return sameSize && differingPixels <= maximumDifferingPixels; }
    bool haveSameSize() const noexcept { return sameSize; }
    int getDifferingPixels() const noexcept { return differingPixels; }

    /** The screenshot dimmed, with the differing pixels in red: for the log. */
    const juce::Image& getDifferenceMap() const noexcept { return differenceMap; }

    /** What failed, for a test message. */
    juce::String describe() const;

private:
    bool sameSize = false;
    int differingPixels = 0;
    juce::Rectangle<int> differingArea;
    juce::Image differenceMap;
};
