/*
 * Checks how the flat scroll bar look paints and measures a bar. The painting test calls the look
 * directly on an image, handing it the thumb's position and the mouse state, and reads single
 * pixels on both sides of each inset. The size test compares the look's measurements for a
 * vertical and a horizontal bar. Both build the look with the same four different insets, so a
 * mixed-up side shows.
 */
#include "product_ui/FlatScrollBarLookAndFeel.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
const juce::Colour track (0xff102030), background (0xff405060), thumb (0xff808080);

// Path filling may leave a bar's outer pixels a shade short of full coverage.
::testing::AssertionResult near (juce::Colour actual, juce::Colour expected)
{
    const auto close = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 3; };

    if (close (actual.getAlpha(), expected.getAlpha()) && close (actual.getRed(), expected.getRed())
        && close (actual.getGreen(), expected.getGreen()) && close (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " instead of " << expected.toDisplayString (true);
}

// One row of the painting test: which colours are set, the state of the bar and the mouse, and the
// colours expected outside and inside the thumb.
struct DrawCase
{
    const char* name;
    bool trackColourGiven;
    bool enabled;
    bool mouseOver, mouseDown;
    bool overlaysGiven;
    juce::Colour expectedTrack;
    juce::Colour expectedThumb; // transparent: no thumb drawn
};

// The overlays are colour ids, as the banks panel sets them: white at 10 % and 20 %.
const juce::Colour overOverlay (0x1affffff), downOverlay (0x33ffffff);

TEST (FlatScrollBarLookAndFeel, DrawsTrackAndInsetThumbInTheirColours)
{
    // Over the thumb's grey of 128, white at 10 % gives about 141 and at 20 % about 153, well
    // beyond the tolerance of 3. With the mouse down, the stronger overlay replaces the other
    // instead of adding to it. The disabled row expects the track's colour where the thumb would
    // be.
    const DrawCase cases[] = {
        { "track colour given",        true,  true,  false, false, true,  track,      thumb },
        { "background without track",  false, true,  false, false, true,  background, thumb },
        { "mouse over lightens",       true,  true,  true,  false, true,  track,      thumb.overlaidWith (overOverlay) },
        { "mouse down lightens more",  true,  true,  true,  true,  true,  track,      thumb.overlaidWith (downOverlay) },
        { "no overlay colours set",    true,  true,  true,  true,  false, track,      thumb },
        { "disabled: no thumb",        true,  false, false, false, true,  track,      track },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The insets are in JUCE's order: top 2, left 3, bottom 4, right 1.
        vaxo::FlatScrollBarLookAndFeel look (10, { 2, 3, 4, 1 }, false, {});

        if (c.overlaysGiven)
        {
            look.setColour (vaxo::FlatScrollBarLookAndFeel::thumbOverOverlay, overOverlay);
            look.setColour (vaxo::FlatScrollBarLookAndFeel::thumbDownOverlay, downOverlay);
        }

        juce::ScrollBar bar (true);
        bar.setBounds (0, 0, 10, 100);
        bar.setEnabled (c.enabled);
        bar.setColour (juce::ScrollBar::backgroundColourId, background);
        bar.setColour (juce::ScrollBar::thumbColourId, thumb);

        if (c.trackColourGiven)
            bar.setColour (juce::ScrollBar::trackColourId, track);

        juce::Image image (juce::Image::ARGB, 10, 100, true);
        juce::Graphics g (image);
        // The thumb starts at 20 and is 30 long, so it covers rows 20 to 49. The insets leave rows
        // 22 to 45 and columns 3 to 8, and the points below lie just inside or just outside those
        // limits.
        look.drawScrollbar (g, bar, 0, 0, 10, 100, true, 20, 30, c.mouseOver, c.mouseDown);

        EXPECT_TRUE (near (image.getPixelAt (5, 10), c.expectedTrack)) << "outside the thumb";
        EXPECT_TRUE (near (image.getPixelAt (5, 35), c.expectedThumb)) << "inside the thumb";
        EXPECT_TRUE (near (image.getPixelAt (3, 22), c.expectedThumb)) << "first pixel inside the insets";
        EXPECT_TRUE (near (image.getPixelAt (2, 35), c.expectedTrack)) << "left inset of 3";
        EXPECT_TRUE (near (image.getPixelAt (9, 35), c.expectedTrack)) << "right inset of 1";
        EXPECT_TRUE (near (image.getPixelAt (5, 21), c.expectedTrack)) << "top inset of 2";
        EXPECT_TRUE (near (image.getPixelAt (5, 46), c.expectedTrack)) << "bottom inset of 4";
    }
}

TEST (FlatScrollBarLookAndFeel, SizesFollowTheInsetsAndTheBar)
{
    vaxo::FlatScrollBarLookAndFeel look (14, { 2, 3, 4, 1 }, true, {});
    juce::ScrollBar vertical (true), horizontal (false);
    vertical.setBounds (0, 0, 30, 200);
    horizontal.setBounds (0, 0, 200, 8);

    // The insets along the bar plus the thumb's width across it, which makes the smallest visible
    // thumb square: 6 + 26 = 32. The horizontal bar has just 8 - 2 - 4 = 2 pixels across, so the
    // lower limit of 10 applies and gives 14.
    EXPECT_EQ (look.getMinimumScrollbarThumbSize (vertical), 2 + 4 + (30 - 3 - 1));
    EXPECT_EQ (look.getMinimumScrollbarThumbSize (horizontal), 3 + 1 + 10) << "never below 10 across";
    // A button is as long as its bar is thick, whatever default width the look was given.
    EXPECT_EQ (look.getScrollbarButtonSize (vertical), 30);
    EXPECT_EQ (look.getScrollbarButtonSize (horizontal), 8);
    EXPECT_EQ (look.getDefaultScrollbarWidth(), 14);
    EXPECT_TRUE (look.areScrollbarButtonsVisible());
}
} // namespace
