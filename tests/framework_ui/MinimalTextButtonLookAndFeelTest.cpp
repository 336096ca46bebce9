/*
 * Paints a toggle button through the look-and-feel into a transparent image and reads the pixels
 * back, so that text colour, dimming and a missing body can be checked without a window.
 */
#include "framework_ui/MinimalTextButtonLookAndFeel.h"

#include <gtest/gtest.h>

// Text only: no body, the on or off colour, half as strong while disabled.
TEST (MinimalTextButtonLookAndFeel, DrawsOnlyTheTextInTheStateColour)
{
    // The large bold font gives strokes wide enough to hold fully covered pixels; on thin text,
    // edge smoothing would weaken them all.
    zt::MinimalTextButtonLookAndFeel look (juce::Justification::centred, juce::Font (28.0f, juce::Font::bold));

    struct Case
    {
        const char* what;
        bool on, enabled;
        juce::Colour expected;
    };

    // Red and blue are swapped between the two colours (0x20 and 0xc0), so checking these two
    // channels tells the states apart.
    const auto off = juce::Colour (0xff2040c0);
    const auto on = juce::Colour (0xffc02020);
    const Case cases[] = {
        { "off", false, true, off },
        { "on", true, true, on },
        { "off, disabled", false, false, off.withMultipliedAlpha (0.5f) },
    };

    for (const auto& testCase : cases)
    {
        juce::TextButton button ("W");
        button.setColour (juce::TextButton::textColourOffId, off);
        button.setColour (juce::TextButton::textColourOnId, on);
        // A body drawn by mistake would show up as green in the corner pixel tested below.
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::green);
        button.setToggleState (testCase.on, juce::dontSendNotification);
        button.setEnabled (testCase.enabled);
        button.setSize (60, 40);
        button.setLookAndFeel (&look);

        juce::Image image (juce::Image::ARGB, 60, 40, true);
        {
            juce::Graphics g (image);
            button.paintEntireComponent (g, true);
        }
        button.setLookAndFeel (nullptr);

        EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0) << testCase.what << ": no body";

        // The strongest pixel of the glyph is the text colour.
        juce::Colour strongest;

        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                if (image.getPixelAt (x, y).getAlpha() > strongest.getAlpha())
                    strongest = image.getPixelAt (x, y);

        EXPECT_NEAR (strongest.getAlpha(), testCase.expected.getAlpha(), 2) << testCase.what;
        // The tolerance allows for rounding, since half-transparent pixels are stored with their
        // colour multiplied by alpha.
        EXPECT_NEAR (strongest.getRed(), testCase.expected.getRed(), 3) << testCase.what;
        EXPECT_NEAR (strongest.getBlue(), testCase.expected.getBlue(), 3) << testCase.what;
    }
}
