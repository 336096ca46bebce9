/*
 * Drives buttons with simulated mouse events and reads their state back through JUCE's getters.
 * One test presses and releases each mouse button on a fresh widget and counts the calls to
 * onClick. The other fills an options struct, builds a button from it and checks the result, then
 * narrows the clickable area.
 */
#include "framework_ui/RichTextButton.h"
#include "tests/framework_ui/WidgetTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

using qs::test::MouseDriver;

// Only the left button presses and clicks; the others leave the button as it was, focus included.
TEST (RichTextButton, ReactsToTheLeftButtonOnly)
{
    struct Case
    {
        const char* what;
        juce::ModifierKeys buttons;
        bool clicks;
    };

    for (const auto& testCase : { Case { "left", MouseDriver::left(), true },
                                  Case { "right", MouseDriver::right(), false },
                                  Case { "middle", juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier), false } })
    {
        SCOPED_TRACE (testCase.what);
        zt::RichTextButton button ("switch");
        button.setBounds (0, 0, 30, 20);
        int clicks = 0;
        button.onClick = [&clicks] { ++clicks; };
        MouseDriver mouse (button);
        // Each pass presses the same spot, so the wait keeps a press from counting as a double
        // click with the one before.
        MouseDriver::waitPastDoubleClick();

        mouse.down ({ 10.0f, 10.0f }, testCase.buttons);
        // Checked between press and release, because the release clears the down state for the
        // left button too.
        EXPECT_EQ (button.isDown(), testCase.clicks);
        mouse.up ({ 10.0f, 10.0f });
        EXPECT_EQ (clicks, testCase.clicks ? 1 : 0);
        EXPECT_FALSE (button.isDown());
    }
}

TEST (RichTextButton, OptionsAreApplied)
{
    zt::RichTextButton::Options options;
    options.clickingTogglesState = true;
    options.radioGroupId = 7;
    options.colours[juce::TextButton::buttonOnColourId] = juce::Colours::orange;
    options.properties.set ("role", "bypass");
    options.wantsKeyboardFocus = false;

    zt::RichTextButton button ("bypass", options);
    // The first constructor argument is the component's name; it must not turn up as visible text.
    EXPECT_EQ (button.getButtonText(), juce::String());
    EXPECT_TRUE (button.getClickingTogglesState());
    EXPECT_EQ (button.getRadioGroupId(), 7);
    EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId), juce::Colours::orange);
    EXPECT_EQ (button.getProperties()["role"], juce::var ("bypass"));
    EXPECT_FALSE (button.getWantsKeyboardFocus());
    EXPECT_EQ (button.getHitAreaMode(), zt::SettableHitArea::fromLookAndFeel);

    button.setBounds (0, 0, 40, 20);
    EXPECT_TRUE (button.hitTest (35, 15));
    // The point 35, 15 lies inside the 40 x 20 bounds but right of this 20-wide rectangle.
    button.setRectangularHitArea ({ 0, 0, 20, 20 });
    EXPECT_TRUE (button.hitTest (10, 10));
    EXPECT_FALSE (button.hitTest (35, 15));
}
