#include "framework_ui/ProSlider.h"
#include "tests/framework_ui/WidgetTestSupport.h"
#include "tests/support/Display.h"

#include <gtest/gtest.h>

namespace
{
using qs::test::MouseDriver;
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int ctrl = juce::ModifierKeys::ctrlModifier;

zt::ProSlider::Options withSensitivity (int pixels, int style = juce::Slider::RotaryVerticalDrag)
{
    zt::ProSlider::Options options;
    options.dragSensitivity = pixels;
    options.sliderStyle = style;
    return options;
}

/** A slider whose pointer warps only when told to; the pointer stays where the events put it otherwise. */
class PointerSlider : public zt::ProSlider
{
public:
    PointerSlider (bool warpingWorks, const Options& options) : zt::ProSlider ("knob", options), warps (warpingWorks) {}

    juce::Point<float> getPointerScreenPosition() const override { return pointer; }
    void movePointerTo (juce::Point<float> screenPosition) override
    {
        ++moves;
        if (warps)
            pointer = screenPosition;
    }

    bool warps;
    juce::Point<float> pointer { -1000.0f, -1000.0f };
    int moves = 0;
};
} // namespace

// 250 pixels cover the range; with shift held 2500 do. Pressing or releasing shift
// mid-drag carries on from where the knob is, in every relative drag direction.
TEST (ProSlider, FineDragMovesATenthWithoutJumps)
{
    QS_REQUIRE_DISPLAY();

    struct Case
    {
        int style;
        juce::Point<float> step; // 25 pixels of movement that raise the value
    };

    for (const auto& testCase : { Case { juce::Slider::RotaryVerticalDrag, { 0.0f, -25.0f } },
                                  Case { juce::Slider::LinearHorizontal, { 25.0f, 0.0f } },
                                  Case { juce::Slider::RotaryHorizontalVerticalDrag, { 25.0f, 0.0f } } })
    {
        SCOPED_TRACE (testCase.style);
        zt::ProSlider slider ("knob", withSensitivity (250, testCase.style));
        slider.setBounds (0, 0, 40, 40);
        slider.setValue (0.5);
        MouseDriver mouse (slider);

        auto at = juce::Point<float> (20.0f, 20.0f);
        mouse.down (at, MouseDriver::left());
        mouse.drag (at += testCase.step, MouseDriver::left());
        EXPECT_NEAR (slider.getValue(), 0.6, 1.0e-6);
        EXPECT_EQ (slider.getMouseDragSensitivity(), 250);

        mouse.drag (at += testCase.step, MouseDriver::left (shift));
        EXPECT_EQ (slider.getMouseDragSensitivity(), 2500);
        EXPECT_NEAR (slider.getValue(), 0.61, 1.0e-6);
        mouse.drag (at += testCase.step, MouseDriver::left (shift));
        EXPECT_NEAR (slider.getValue(), 0.62, 1.0e-6);

        mouse.drag (at += testCase.step, MouseDriver::left());
        EXPECT_EQ (slider.getMouseDragSensitivity(), 250);
        EXPECT_NEAR (slider.getValue(), 0.72, 1.0e-6);
        mouse.drag (at -= testCase.step * 4.0f, MouseDriver::left());
        EXPECT_NEAR (slider.getValue(), 0.32, 1.0e-6);
        mouse.up (at);
    }
}

// Only the left button with exactly the reset keys, without moving, resets.
TEST (ProSlider, ResetClickNeedsExactlyTheResetKeys)
{
    QS_REQUIRE_DISPLAY();

    struct Case
    {
        const char* what;
        juce::ModifierKeys buttons;
        bool drags;
        bool resets;
    };

    for (const auto& testCase : { Case { "ctrl click", MouseDriver::left (ctrl), false, true },
                                  Case { "ctrl shift click", MouseDriver::left (ctrl | shift), false, false },
                                  Case { "plain click", MouseDriver::left(), false, false },
                                  Case { "right ctrl click", MouseDriver::right (ctrl), false, false },
                                  Case { "ctrl drag", MouseDriver::left (ctrl), true, false } })
    {
        SCOPED_TRACE (testCase.what);
        zt::ProSlider slider ("knob", withSensitivity (1000));
        slider.setBounds (0, 0, 40, 40);
        slider.setValue (0.3);
        slider.setResetValue (0.8);
        MouseDriver mouse (slider);
        MouseDriver::waitPastDoubleClick();

        const juce::Point<float> at (20.0f, 20.0f);
        mouse.down (at, testCase.buttons);

        if (testCase.drags)
            mouse.drag (at.translated (0.0f, -20.0f), testCase.buttons);

        mouse.up (at.translated (0.0f, testCase.drags ? -20.0f : 0.0f), testCase.buttons.withoutMouseButtons().getRawFlags());
        EXPECT_EQ (slider.getValue() == 0.8, testCase.resets) << slider.getValue();
    }

    zt::ProSlider slider ("knob");
    slider.setBounds (0, 0, 40, 40);
    slider.setValue (0.3);
    slider.setResetValue (0.8);
    slider.setResetEnabled (false);
    MouseDriver mouse (slider);
    mouse.click ({ 20.0f, 20.0f }, MouseDriver::left (ctrl));
    EXPECT_EQ (slider.getValue(), 0.3) << "reset turned off";
}

TEST (ProSlider, DisabledSliderIgnoresDrags)
{
    zt::ProSlider slider ("knob");
    slider.setBounds (0, 0, 40, 40);
    slider.setValue (0.5);
    slider.setEnabled (false);
    MouseDriver mouse (slider);

    mouse.down ({ 20.0f, 20.0f }, MouseDriver::left());
    mouse.drag ({ 20.0f, -40.0f }, MouseDriver::left (shift));
    EXPECT_FALSE (slider.isPointerHidden());
    mouse.up ({ 20.0f, -40.0f });

    EXPECT_EQ (slider.getValue(), 0.5);
    EXPECT_EQ (slider.getMouseDragSensitivity(), slider.getNormalDragSensitivity());
}

// The pointer is hidden for the drag and shown after it. Where it can be moved back
// from the screen edge the drag goes on past the edge; where it cannot, the drag
// follows the pointer as it is and never runs away.
TEST (ProSlider, PointerIsHiddenWhileDraggingAndDragsSurviveFailedWarps)
{
    QS_REQUIRE_DISPLAY();

    for (const bool warps : { true, false })
    {
        SCOPED_TRACE (warps ? "warping works" : "warping fails");
        auto options = withSensitivity (2000);
        options.restoreMousePosition = true;
        PointerSlider slider (warps, options);
        slider.setBounds (0, 0, 40, 40);
        slider.setValue (0.5);
        // Near the top of the screen: 60 pixels up reach its edge.
        MouseDriver mouse (slider, { 400, 40 });

        mouse.down ({ 20.0f, 20.0f }, MouseDriver::left());
        EXPECT_TRUE (slider.isPointerHidden());
        EXPECT_EQ (slider.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NoCursor));

        mouse.drag ({ 20.0f, -20.0f }, MouseDriver::left());
        EXPECT_NEAR (slider.getValue(), 0.52, 1.0e-6);
        mouse.drag ({ 20.0f, -40.0f }, MouseDriver::left()); // 0 on screen: past the edge margin
        EXPECT_NEAR (slider.getValue(), 0.53, 1.0e-6);
        EXPECT_GE (slider.moves, 1);

        if (warps)
        {
            // The pointer now sits at the slider's centre; moving on from there continues the drag.
            mouse.drag ({ 20.0f, 0.0f }, MouseDriver::left());
            EXPECT_NEAR (slider.getValue(), 0.54, 1.0e-6);
        }
        else
        {
            // It stays at the edge; further events there change nothing, and moving back works.
            mouse.drag ({ 20.0f, -40.0f }, MouseDriver::left());
            mouse.drag ({ 20.0f, -40.0f }, MouseDriver::left());
            EXPECT_NEAR (slider.getValue(), 0.53, 1.0e-6);
            EXPECT_EQ (slider.moves, 1) << "one failed warp ends the warping for this drag";
            mouse.drag ({ 20.0f, 0.0f }, MouseDriver::left());
            EXPECT_NEAR (slider.getValue(), 0.51, 1.0e-6);
        }

        mouse.up ({ 20.0f, 0.0f });
        EXPECT_FALSE (slider.isPointerHidden());
        EXPECT_EQ (slider.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

        if (warps)
        {
            EXPECT_EQ (slider.pointer, juce::Point<float> (420.0f, 60.0f)) << "back where the drag began";
        }
    }
}

TEST (ProSlider, InvertedSliderMirrorsItsLength)
{
    QS_REQUIRE_DISPLAY();

    auto options = withSensitivity (250);
    options.inverted = true;
    options.minimum = 0.0;
    options.maximum = 10.0;
    zt::ProSlider slider ("fader", options);

    EXPECT_DOUBLE_EQ (slider.valueToProportionOfLength (2.5), 0.75);
    EXPECT_DOUBLE_EQ (slider.proportionOfLengthToValue (0.75), 2.5);

    // Upwards lowers the value.
    slider.setBounds (0, 0, 40, 40);
    slider.setValue (5.0);
    MouseDriver mouse (slider);
    mouse.down ({ 20.0f, 20.0f }, MouseDriver::left());
    mouse.drag ({ 20.0f, -5.0f }, MouseDriver::left());
    mouse.up ({ 20.0f, -5.0f });
    EXPECT_NEAR (slider.getValue(), 4.0, 1.0e-9);
}

TEST (ProSlider, HitAreaNarrowsTheHitTest)
{
    zt::ProSlider slider ("knob");
    slider.setBounds (0, 0, 40, 40);
    EXPECT_EQ (slider.getHitAreaMode(), zt::SettableHitArea::fromLookAndFeel);
    EXPECT_TRUE (slider.hitTest (1, 1));

    slider.setCircularHitArea ({ 20.0f, 20.0f }, 10.0f);
    EXPECT_TRUE (slider.hitTest (20, 25));
    EXPECT_FALSE (slider.hitTest (1, 1));
}
