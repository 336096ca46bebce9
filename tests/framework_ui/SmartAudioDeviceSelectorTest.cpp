/*
 * Checks the height that the selector gives itself from the bounds of its children. The static
 * calculation is tested alone with plain rectangles; then a real selector goes through layouts and
 * device manager broadcasts, and its height is compared with the same calculation over its current
 * children.
 */
#include "framework_ui/SmartAudioDeviceSelector.h"

#include <gtest/gtest.h>

using zt::SmartAudioDeviceSelector;

TEST (SmartAudioDeviceSelector, FittedHeightIsTheLowestBottomPlusTheHighestTop)
{
    using Rect = juce::Rectangle<int>;

    struct Case
    {
        const char* what;
        juce::Array<Rect> children;
        int height;
    };

    // Both limits are 100. Children from 10 to 420 give 420 + 10 = 430; one ending at 60 gives 100
    // + 10 = 110; a top of 150 counts as 100, so 350 + 100 = 450. With no children both limits
    // stand: 200.
    const Case cases[] = {
        { "children from y 10 to 420", { Rect (0, 10, 100, 24), Rect (0, 300, 100, 120) }, 430 },
        { "children ending at 60", { Rect (0, 10, 100, 50) }, 110 },
        { "the top counts at most 100", { Rect (0, 150, 100, 200) }, 450 },
        { "the bottom counts at least 100", { Rect (0, 120, 10, -40) }, 200 },
        { "no children", {}, 200 },
    };

    for (const auto& testCase : cases)
        EXPECT_EQ (SmartAudioDeviceSelector::fittedHeight (testCase.children), testCase.height) << testCase.what;
}

// JUCE's selector sets a height of its own in every layout: the fitted height
// must hold after each layout and broadcast, and stay the same.
TEST (SmartAudioDeviceSelector, StaysFittedThroughLayoutsAndBroadcasts)
{
    juce::AudioDeviceManager manager;
    SmartAudioDeviceSelector selector (manager, 1, 2, 1, 2, true, true, false, false);

    const auto fitted = [&selector]
    {
        juce::Array<juce::Rectangle<int>> bounds;

        for (auto* child : selector.getChildren())
            bounds.add (child->getBounds());

        return SmartAudioDeviceSelector::fittedHeight (bounds);
    };

    selector.setSize (500, 450);
    const auto height = selector.getHeight();
    EXPECT_EQ (selector.getWidth(), 500);
    EXPECT_EQ (height, fitted());
    EXPECT_LE (height, 450);

    for (int broadcast = 0; broadcast < 5; ++broadcast)
    {
        // Synchronous, so the listeners have run before the height is read and no message loop is
        // needed.
        manager.sendSynchronousChangeMessage();
        EXPECT_EQ (selector.getHeight(), height) << "after broadcast " << broadcast;
        EXPECT_EQ (selector.getHeight(), fitted());
    }

    // Fitting again must change nothing, or the height would creep with every layout.
    selector.fitHeightToChildren();
    selector.resized();
    EXPECT_EQ (selector.getHeight(), height);
}
