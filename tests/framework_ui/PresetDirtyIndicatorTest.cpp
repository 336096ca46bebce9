/*
 * Checks where the dirty indicator places its dot and how it paints it. The dot is as wide as the
 * shorter side of the component, and the justification decides where it goes along the longer one.
 */
#include "framework_ui/PresetDirtyIndicator.h"

#include <gtest/gtest.h>

TEST (PresetDirtyIndicator, DotIsPlacedByTheJustification)
{
    struct Case
    {
        int width, height, justification;
        juce::Rectangle<float> dot;
    };

    // In a 30 by 10 component the dot is 10 wide and has 20 pixels to spare: centred puts it at x
    // = 10, right at x = 20. In the upright 10 by 30 one the same applies to y.
    for (const auto& testCase : { Case { 30, 10, juce::Justification::centred, { 10.0f, 0.0f, 10.0f, 10.0f } },
                                  Case { 30, 10, juce::Justification::topLeft, { 0.0f, 0.0f, 10.0f, 10.0f } },
                                  Case { 30, 10, juce::Justification::right, { 20.0f, 0.0f, 10.0f, 10.0f } },
                                  Case { 10, 30, juce::Justification::bottomLeft, { 0.0f, 20.0f, 10.0f, 10.0f } },
                                  Case { 10, 30, juce::Justification::centredLeft, { 0.0f, 10.0f, 10.0f, 10.0f } } })
    {
        zt::PresetDirtyIndicator indicator ("presetDirtyIndicator");
        indicator.setSize (testCase.width, testCase.height);
        indicator.setJustification (testCase.justification);
        EXPECT_EQ (indicator.getDotArea(), testCase.dot) << testCase.justification;
    }
}

// The dot's colour comes from a parent, and only the dot is painted.
TEST (PresetDirtyIndicator, PaintsTheDotInItsParentsColour)
{
    juce::Component toolbar;
    toolbar.setColour (zt::PresetDirtyIndicator::dotColourId, juce::Colours::red);
    zt::PresetDirtyIndicator indicator;
    toolbar.addAndMakeVisible (indicator);
    indicator.setSize (30, 10);
    indicator.setJustification (juce::Justification::centred);

    // The dot covers x from 10 to 20, so 15 lies inside it, while 3 and 27 lie on either side and
    // must stay transparent.
    const auto image = indicator.createComponentSnapshot (indicator.getLocalBounds(), false);
    EXPECT_EQ (image.getPixelAt (15, 5), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (3, 5).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (27, 5).getAlpha(), 0);
}
