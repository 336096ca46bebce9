#include "framework_ui/WaitingWheel.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

// The timer runs only while the wheel is started and on screen.
TEST (WaitingWheel, TurnsOnlyWhileStartedAndShowing)
{
    juce::Component window;
    window.setBounds (0, 0, 60, 60);
    window.setOpaque (true);
    window.addToDesktop (0);

    zt::WaitingWheel wheel ("wheel");
    wheel.setBounds (0, 0, 40, 40);
    wheel.start();
    EXPECT_FALSE (wheel.isTurning());

    window.addChildComponent (wheel);
    EXPECT_FALSE (wheel.isTurning()) << "started but hidden";

    window.setVisible (true);
    wheel.setVisible (true);
    ASSERT_TRUE (wheel.isShowing());
    EXPECT_TRUE (wheel.isTurning());

    const int before = wheel.getPhase();
    EXPECT_TRUE (qs::test::runMessageLoopUntil ([&] { return wheel.getPhase() != before; }));
    EXPECT_EQ (wheel.getPhase(), (before + 1) % 12);

    wheel.setVisible (false);
    EXPECT_FALSE (wheel.isTurning());
    wheel.setVisible (true);
    EXPECT_TRUE (wheel.isTurning());

    window.removeChildComponent (&wheel);
    EXPECT_FALSE (wheel.isTurning());

    bool clicksOnWheel = true, clicksOnChildren = true;
    wheel.getInterceptsMouseClicks (clicksOnWheel, clicksOnChildren);
    EXPECT_FALSE (clicksOnWheel);
    EXPECT_FALSE (clicksOnChildren);
}

// The spoke at the phase is fully opaque; the one behind it has faded to 1/12.
TEST (WaitingWheel, BrightestSpokeIsAtThePhase)
{
    zt::WaitingWheel wheel;
    wheel.setBounds (0, 0, 100, 100);
    wheel.setBackgroundColour (juce::Colours::black);

    juce::Image image (juce::Image::ARGB, 100, 100, true);
    juce::Graphics g (image);
    wheel.paintEntireComponent (g, false);

    // Spoke 0 points up (y from 0 to 20 at radius 50); spoke 1 sits at phase - 1, one step anticlockwise.
    const auto up = image.getPixelAt (50, 10);
    EXPECT_EQ (up.getRed(), 255);

    const auto angle = -juce::MathConstants<float>::twoPi / 12.0f;
    const auto behind = juce::Point<float> (0.0f, -40.0f).rotatedAboutOrigin (angle) + juce::Point<float> (50.0f, 50.0f);
    const auto faded = image.getPixelAt ((int) behind.x, (int) behind.y);
    EXPECT_NEAR (faded.getRed(), 255 * 11 / 12, 3);
}
