/*
 * Drives a knob with simulated mouse input and checks what reaches the plugin core: the
 * parameter's value, the gestures announced and the undo entries. A carer ties one knob to one
 * parameter address. Drags and wheel moves travel from the knob to the core, while host changes
 * come back as notifications and make neither a gesture nor an entry. Wheel moves are gathered
 * into one entry, recorded by a timer, a mouse-down or a mouse-exit, and the tests fire that timer
 * by hand instead of waiting.
 */
#include "framework_ui/ParameterSliderCarer.h"
#include "framework_ui/ProSlider.h"
#include "tests/framework_ui/CarerTestSupport.h"
#include "tests/framework_ui/WidgetTestSupport.h"
#include "tests/support/Display.h"

namespace
{
using qs::test::MouseDriver;

class ParameterSliderCarerTest : public qs::test::CarerTest
{
protected:
    /** A knob of range 0 to 1 that 100 pixels cover. */
    static zt::ProSlider::Options knobOptions()
    {
        zt::ProSlider::Options options;
        options.dragSensitivity = 100;
        return options;
    }

    // One press, move and release from the middle of a 40 by 40 knob. It first waits so that the
    // press is not taken for the second half of a double click. With 0 pixels no drag event is
    // sent, which makes it a plain click. Upwards is a smaller y.
    void drag (MouseDriver& mouse, float pixelsUp)
    {
        MouseDriver::waitPastDoubleClick();
        mouse.down ({ 20.0f, 20.0f }, MouseDriver::left());

        if (pixelsUp != 0.0f)
            mouse.drag ({ 20.0f, 20.0f - pixelsUp }, MouseDriver::left());

        mouse.up ({ 20.0f, 20.0f - pixelsUp });
    }

    zt::ProSlider slider { "knob", knobOptions() };
};

// Takes the base class because timerCallback is public there, whatever access the derived class
// gives it.
void fireTimer (juce::Timer& timer)
{
    timer.timerCallback();
}
} // namespace

// Per kind and state count: the slider's step, a user drag (value, one gesture, one
// undo entry when the value changed) and a host change (refresh, no gesture, no entry).
TEST_F (ParameterSliderCarerTest, UserAndHostChangesPerParameterKind)
{
    QS_REQUIRE_DISPLAY();

    struct Case
    {
        const char* id;
        double interval;
        float afterDrag;  // the parameter's normalised value after 30 pixels up from 0
        float fromHost;   // the slider's value after the host sends 0.8 (a single state never changes: no refresh)
    };

    // A drag of 30 pixels is 0.3, snapped to the interval: 0.5 for "three", 0.25 for "five", 0 for
    // "two". The host's 0.8 snaps likewise to 1.0, 0.75 and 1.0. The knob of "one" starts at 0.5,
    // and the drag alone takes it to 0.8.
    for (const auto& testCase : { Case { "bypass", 1.0, 0.0f, 1.0f }, Case { "one", 0.0, 0.5f, 0.8f },
                                  Case { "two", 1.0, 0.0f, 1.0f }, Case { "three", 0.5, 0.5f, 1.0f },
                                  Case { "five", 0.25, 0.25f, 0.75f }, Case { "dry", 0.0, 0.3f, 0.8f } })
    {
        SCOPED_TRACE (testCase.id);
        const zt::ParameterAddress address (testCase.id);
        core->setParameterNormalised (address, 0.0f, true, nullptr);
        // Read back instead of assumed to be 0, because a single-state parameter does not take the
        // value just sent.
        const auto before = parameter (testCase.id).getNormalised();

        zt::ProSlider knob ("knob", knobOptions());
        knob.setBounds (0, 0, 40, 40);
        zt::ParameterSliderCarer carer (core.get(), address, &knob);
        carer.refresh();
        EXPECT_DOUBLE_EQ (knob.getInterval(), testCase.interval);
        EXPECT_TRUE (knob.isResetEnabled());
        EXPECT_EQ (knob.getResetValue(), parameter (testCase.id).getDefaultNormalised());

        MouseDriver mouse (knob);
        // The core and its counters are shared by all cases of the loop, so differences are
        // compared, not totals.
        const int entriesBefore = entries();
        const int begunBefore = announcements.gesturesBegun, endedBefore = announcements.gesturesEnded;
        drag (mouse, 30.0f);

        const auto after = parameter (testCase.id).getNormalised();
        EXPECT_FLOAT_EQ (after, testCase.afterDrag);
        EXPECT_EQ (announcements.gesturesBegun - begunBefore, 1);
        EXPECT_EQ (announcements.gesturesEnded - endedBefore, 1);
        EXPECT_EQ (entries() - entriesBefore, after != before ? 1 : 0);

        if (after != before)
        {
            EXPECT_EQ (core->getHistory().getName (position()), parameter (testCase.id).getName());
        }

        core->setParameterNormalised (address, 0.8f, true, nullptr);
        EXPECT_FLOAT_EQ ((float) knob.getValue(), testCase.fromHost);
        EXPECT_EQ (announcements.gesturesBegun - begunBefore, 1);
        EXPECT_EQ (entries() - entriesBefore, after != before ? 1 : 0);
    }
}

// Several moves within 1500 ms make one entry when the wait is over; a later move makes another.
TEST_F (ParameterSliderCarerTest, WheelBurstMakesOneUndoEntry)
{
    slider.setBounds (0, 0, 40, 40);
    zt::ParameterSliderCarer carer (core.get(), zt::ParameterAddress ("dry"), &slider);
    carer.refresh();
    MouseDriver mouse (slider);
    // The pointer has to enter the knob first, so that moving away later counts as a mouse-exit.
    mouse.move ({ 20.0f, 20.0f });
    const int start = entries();

    for (int i = 0; i < 3; ++i)
        mouse.wheel ({ 20.0f, 20.0f }, 0.1f);

    EXPECT_GT (parameter ("dry").getNormalised(), 0.25f);
    EXPECT_EQ (entries(), start);
    EXPECT_TRUE (carer.isWheelChangePending());
    EXPECT_EQ (carer.getTimerInterval(), zt::ParameterSliderCarer::wheelUndoDelayMs);
    // Equal counts show that no gesture stays open while the undo entry is still pending.
    EXPECT_EQ (announcements.gesturesBegun, announcements.gesturesEnded);

    fireTimer (carer);
    EXPECT_EQ (entries(), start + 1);
    EXPECT_FALSE (carer.isTimerRunning());

    mouse.wheel ({ 20.0f, 20.0f }, 0.1f);
    fireTimer (carer);
    EXPECT_EQ (entries(), start + 2);

    // A mouse-down or a mouse-exit records a pending burst at once.
    mouse.wheel ({ 20.0f, 20.0f }, 0.1f);
    mouse.down ({ 20.0f, 20.0f }, MouseDriver::left());
    // The entry is there before the button is released, so it belongs to the wheel burst and not
    // to the click.
    EXPECT_EQ (entries(), start + 3);
    EXPECT_FALSE (carer.isTimerRunning());
    mouse.up ({ 20.0f, 20.0f });
    EXPECT_EQ (entries(), start + 3) << "the click changed nothing";

    mouse.wheel ({ 20.0f, 20.0f }, -0.1f);
    // This point lies outside the 40 by 40 knob, so the pending burst is recorded by the exit,
    // without the timer.
    mouse.move ({ 200.0f, 200.0f });
    EXPECT_EQ (entries(), start + 4);

    // A burst that changed nothing (the knob is at its end) records nothing.
    core->setParameterNormalised (zt::ParameterAddress ("dry"), 1.0f, true, nullptr);
    mouse.move ({ 20.0f, 20.0f });
    mouse.wheel ({ 20.0f, 20.0f }, 0.1f);
    fireTimer (carer);
    EXPECT_EQ (entries(), start + 4);
}

// A plain click on a knob after an undo keeps the redo entries.
TEST_F (ParameterSliderCarerTest, ClickWithoutMovingKeepsRedo)
{
    QS_REQUIRE_DISPLAY();

    slider.setBounds (0, 0, 40, 40);
    zt::ParameterSliderCarer carer (core.get(), zt::ParameterAddress ("dry"), &slider);
    carer.refresh();
    MouseDriver mouse (slider);

    drag (mouse, 20.0f);
    // The starting state and the drag.
    ASSERT_EQ (entries(), 2);
    // An undo done by hand: the first state is loaded and the index set back to it, which leaves
    // the second entry as the redo.
    ASSERT_TRUE (core->loadStateXml (*core->getHistory().getEntry (0), zt::PluginCore::undoStateMode).isEmpty());
    core->getHistory().setCurrentIndex (0);

    drag (mouse, 0.0f);
    EXPECT_EQ (entries(), 2);
    EXPECT_EQ (position(), 0);

    drag (mouse, 10.0f);
    // The count stays at 2 because the redo entry is dropped and a new one added; the position
    // tells this apart from the plain click above.
    EXPECT_EQ (entries(), 2) << "a real change replaces the redo entry";
    EXPECT_EQ (position(), 1);
}

TEST_F (ParameterSliderCarerTest, EmptyIdCarriesNothing)
{
    QS_REQUIRE_DISPLAY();

    slider.setBounds (0, 0, 40, 40);
    // Step, reset value and position are set beforehand so that the effect of refresh shows: it
    // clears the first two and leaves the position at 0.3.
    slider.setRange (0.0, 1.0, 0.1);
    slider.setResetValue (0.5);
    slider.setValue (0.3);
    zt::ParameterSliderCarer carer (core.get(), zt::ParameterAddress (""), &slider);
    carer.refresh();
    EXPECT_EQ (slider.getInterval(), 0.0);
    EXPECT_FALSE (slider.isResetEnabled());
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.3);

    MouseDriver mouse (slider);
    drag (mouse, 20.0f);
    EXPECT_EQ (announcements.gesturesBegun, 0);
    // Just the starting entry. The knob may move, but nothing reaches the core.
    EXPECT_EQ (entries(), 1);
    EXPECT_FLOAT_EQ (parameter ("dry").getNormalised(), 0.25f);
}

// Notifications for another effect's parameter of the same id leave the knob alone.
TEST_F (ParameterSliderCarerTest, OnlyItsOwnAddressRefreshes)
{
    zt::ParameterSliderCarer carer (core.get(), zt::ParameterAddress ("dry"), &slider);
    carer.refresh();
    // Puts the knob out of step with its parameter, still at 0.25, without telling the carer. A
    // refresh would then show as a jump away from 0.9.
    slider.setValue (0.9, juce::dontSendNotification);

    carer.parameterChanged (core.get(), zt::ParameterAddress (1, "dry"), nullptr);
    carer.parameterChanged (core.get(), zt::ParameterAddress ("five"), nullptr);
    EXPECT_EQ (slider.getValue(), 0.9);

    // The refresh takes place even when the carer itself is passed as the last argument.
    carer.parameterChanged (core.get(), zt::ParameterAddress ("dry"), &carer);
    EXPECT_FLOAT_EQ ((float) slider.getValue(), 0.25f);
}

TEST_F (ParameterSliderCarerTest, DeletedMidDragEndsItsGesture)
{
    QS_REQUIRE_DISPLAY();

    slider.setBounds (0, 0, 40, 40);
    auto carer = std::make_unique<zt::ParameterSliderCarer> (core.get(), zt::ParameterAddress ("dry"), &slider);
    MouseDriver mouse (slider);
    mouse.down ({ 20.0f, 20.0f }, MouseDriver::left());
    mouse.drag ({ 20.0f, 10.0f }, MouseDriver::left());
    ASSERT_EQ (announcements.gesturesBegun, 1);

    // Deleted while the button is still down. The destructor has to end the gesture, or the core
    // would keep it open; the later mouse-up must not end it twice.
    carer.reset();
    EXPECT_EQ (announcements.gesturesEnded, 1);
    EXPECT_FALSE (core->isGestureOpen (zt::ParameterAddress ("dry")));
    mouse.up ({ 20.0f, 10.0f });
    EXPECT_EQ (announcements.gesturesEnded, 1);
}

namespace
{
class CoreRecordsAtGestureEnd : public qs::test::CarerTest
{
protected:
    CoreRecordsAtGestureEnd() : qs::test::CarerTest (true) {}
};
} // namespace

// The core records one entry per gesture itself; the carer adds none.
TEST_F (CoreRecordsAtGestureEnd, CarerRecordsNoEntryOfItsOwn)
{
    QS_REQUIRE_DISPLAY();

    zt::ProSlider knob ("knob");
    knob.setBounds (0, 0, 40, 40);
    zt::ParameterSliderCarer carer (core.get(), zt::ParameterAddress ("dry"), &knob);
    MouseDriver mouse (knob);
    mouse.down ({ 20.0f, 20.0f }, MouseDriver::left());
    mouse.drag ({ 20.0f, 0.0f }, MouseDriver::left());
    mouse.up ({ 20.0f, 0.0f });
    // The starting entry plus the core's own; one more from the carer would make 3.
    EXPECT_EQ (entries(), 2);

    mouse.move ({ 20.0f, 20.0f });
    mouse.wheel ({ 20.0f, 20.0f }, 0.1f);
    // Counted after the wheel move, so an entry the core makes for it is already included and only
    // one added by the timer would show.
    const int afterWheel = entries();
    static_cast<juce::Timer&> (carer).timerCallback();
    EXPECT_EQ (entries(), afterWheel);
}
