/*
 * Clicks a RichTextButton and checks how its ParameterSwitchCarer passes the toggle state on to a
 * parameter. The press opens a gesture, a release on the button changes the value, and the gesture
 * then ends, with one undo entry if the value changed. A value set on the core comes back as the
 * button's toggle state. Parameters without exactly two positions are left alone in both
 * directions.
 */
#include "framework_ui/ParameterSwitchCarer.h"
#include "framework_ui/RichTextButton.h"
#include "tests/framework_ui/CarerTestSupport.h"
#include "tests/framework_ui/WidgetTestSupport.h"

namespace
{
using qs::test::MouseDriver;

// With this option the button flips itself on a click whether or not the carer changes a
// parameter, so the tests have to check the button and the parameter separately.
zt::RichTextButton::Options toggling()
{
    zt::RichTextButton::Options options;
    options.clickingTogglesState = true;
    return options;
}

class ParameterSwitchCarerTest : public qs::test::CarerTest
{
protected:
    ParameterSwitchCarerTest() { button.setBounds (0, 0, 20, 20); }

    void click (MouseDriver& mouse, juce::ModifierKeys buttons = MouseDriver::left())
    {
        MouseDriver::waitPastDoubleClick();
        mouse.click ({ 10.0f, 10.0f }, buttons);
    }

    zt::RichTextButton button { "switch", toggling() };
};
} // namespace

// Per kind and state count: a click switches only bool and two-state parameters, inside
// one gesture with one undo entry; a host change shows on the switch, without a gesture.
TEST_F (ParameterSwitchCarerTest, UserAndHostChangesPerParameterKind)
{
    struct Case
    {
        const char* id;
        bool switches;
    };

    for (const auto& testCase : { Case { "bypass", true }, Case { "two", true }, Case { "one", false },
                                  Case { "three", false }, Case { "five", false }, Case { "dry", false } })
    {
        SCOPED_TRACE (testCase.id);
        const zt::ParameterAddress address (testCase.id);
        zt::RichTextButton toggle ("switch", toggling());
        toggle.setBounds (0, 0, 20, 20);
        zt::ParameterSwitchCarer carer (core.get(), address, &toggle);
        carer.refresh();
        EXPECT_FALSE (toggle.getToggleState());

        MouseDriver mouse (toggle);
        const auto before = parameter (testCase.id).getNormalised();
        const int entriesBefore = entries(), begunBefore = announcements.gesturesBegun;
        click (mouse);

        EXPECT_TRUE (toggle.getToggleState()) << "the button toggles itself";
        EXPECT_EQ (parameter (testCase.id).getNormalised() != before, testCase.switches);
        EXPECT_EQ (announcements.gesturesBegun - begunBefore, testCase.switches ? 1 : 0);
        // These are totals over all cases so far: whatever was begun must have ended by the time
        // the click is over.
        EXPECT_EQ (announcements.gesturesEnded, announcements.gesturesBegun);
        EXPECT_EQ (entries() - entriesBefore, testCase.switches ? 1 : 0);

        if (testCase.switches)
        {
            EXPECT_EQ (core->getHistory().getName (position()), parameter (testCase.id).getName());
            EXPECT_EQ (parameter (testCase.id).getInt(), 1);
        }

        // From the host: off again.
        toggle.setToggleState (true, juce::dontSendNotification);
        core->setParameterInt (address, 0, true, nullptr);
        // The button was turned on without a notification just before, so both outcomes can be
        // seen. A two-position parameter goes from 1 to 0 and turns it off; the other kinds do not
        // reach the button and it stays on.
        EXPECT_EQ (toggle.getToggleState(), ! testCase.switches);
        EXPECT_EQ (announcements.gesturesBegun - begunBefore, testCase.switches ? 1 : 0);
        EXPECT_EQ (entries() - entriesBefore, testCase.switches ? 1 : 0);
    }
}

// No gesture for a press that cannot change the value: other buttons, a disabled
// switch, a radio button already on, a press released outside.
TEST_F (ParameterSwitchCarerTest, PressesThatChangeNothingOpenNoGesture)
{
    zt::ParameterSwitchCarer carer (core.get(), zt::ParameterAddress ("bypass"), &button);
    carer.refresh();
    MouseDriver mouse (button);

    click (mouse, MouseDriver::right());

    button.setEnabled (false);
    click (mouse);
    button.setEnabled (true);

    MouseDriver::waitPastDoubleClick();
    mouse.down ({ 10.0f, 10.0f }, MouseDriver::left());
    mouse.drag ({ 100.0f, 100.0f }, MouseDriver::left());
    mouse.up ({ 100.0f, 100.0f });
    // The counts are totals since the start, so the single gesture also shows that the right click
    // and the click on the disabled switch opened none.
    EXPECT_EQ (announcements.gesturesBegun, 1) << "a left press opens one";
    EXPECT_EQ (announcements.gesturesEnded, 1);

    // The release outside left the value as it was, so the history still has only its first entry.
    EXPECT_EQ (entries(), 1);
    EXPECT_FALSE (parameter ("bypass").getBool());

    // In a radio group a click cannot turn off the button that is on, so the press below has
    // nothing to change.
    button.setRadioGroupId (3);
    // A change made on the core turns the button on but records no entry, which is why the count
    // is still 1 at the end.
    core->setParameterBool (zt::ParameterAddress ("bypass"), true, true, nullptr);
    ASSERT_TRUE (button.getToggleState());
    click (mouse);

    EXPECT_EQ (announcements.gesturesBegun, 1);
    EXPECT_EQ (entries(), 1);
    EXPECT_TRUE (parameter ("bypass").getBool());
}

// The gesture opened by the press belongs to the carer, so deleting the carer has to end it. The
// mouse-up then finds only the button and must not announce a second end.
TEST_F (ParameterSwitchCarerTest, DeletedWhileTheMouseIsDownEndsItsGesture)
{
    auto carer = std::make_unique<zt::ParameterSwitchCarer> (core.get(), zt::ParameterAddress ("bypass"), &button);
    MouseDriver mouse (button);

    mouse.down ({ 10.0f, 10.0f }, MouseDriver::left());
    ASSERT_TRUE (carer->isGestureOpen());
    carer.reset();
    EXPECT_EQ (announcements.gesturesEnded, 1);
    mouse.up ({ 10.0f, 10.0f });
    EXPECT_EQ (announcements.gesturesEnded, 1);
}

TEST_F (ParameterSwitchCarerTest, EmptyIdCarriesNothing)
{
    zt::ParameterSwitchCarer carer (core.get(), zt::ParameterAddress (""), &button);
    carer.refresh();
    MouseDriver mouse (button);
    click (mouse);
    // Loading a state must not reset the button either: it keeps the toggle state the click gave
    // it.
    carer.stateLoaded (core.get(), zt::PluginCore::undoStateMode);

    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (announcements.gesturesBegun, 0);
    EXPECT_EQ (entries(), 1);
}
