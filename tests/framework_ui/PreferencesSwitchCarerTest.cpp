/*
 * Checks the link between a toggle button and a stored preference: the preference sets the button
 * on refresh() and on later changes, and a click writes true or false back. Clicks are delivered
 * through the message loop, so it has to run before their effect is checked.
 */
#include "framework_ui/PreferencesSwitchCarer.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int tooltips = 0x1000003;
}

// On for true and 1, off for false and 0; any other value leaves the button alone.
TEST (PreferencesSwitchCarer, ShowsOnAndOffValuesLoosely)
{
    struct Case
    {
        juce::var value;
        bool before, after;
    };

    // The value 2 is tried from both states, because a carer that forced the button on or off
    // would pass one of them by chance.
    const std::vector<Case> cases {
        { true, false, true }, { 1, false, true }, { 1.0, false, true },
        { false, true, false }, { 0, true, false },
        { 2, true, true }, { 2, false, false }, { "maybe", true, true }, { juce::var(), false, false },
    };

    for (const auto& testCase : cases)
    {
        zt::PreferencesSet set;
        set.add (tooltips, "showTooltips", testCase.value, false);

        juce::ToggleButton button;
        // The starting state is set silently and before the carer is attached, so it can't alter
        // the preference under test.
        button.setToggleState (testCase.before, juce::dontSendNotification);
        zt::PreferencesSet::SwitchCarer carer (set, tooltips, &button);
        carer.refresh();

        EXPECT_EQ (button.getToggleState(), testCase.after) << juce::JSON::toString (testCase.value, true);
    }
}

TEST (PreferencesSwitchCarer, ClicksStoreTheOnOrOffValue)
{
    zt::PreferencesSet set;
    set.add (tooltips, "showTooltips", true, false);

    juce::ToggleButton button;
    zt::PreferencesSet::SwitchCarer carer (set, tooltips, &button);
    carer.refresh();
    ASSERT_TRUE (button.getToggleState());

    button.triggerClick();
    // triggerClick() only posts the click, so button and preference change while the loop runs.
    qs::test::runMessageLoopFor (20);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_TRUE (set.get (tooltips).equalsWithSameType (false));

    button.triggerClick();
    qs::test::runMessageLoopFor (20);
    EXPECT_TRUE (set.get (tooltips).equalsWithSameType (true));

    // A change from elsewhere shows on the button.
    set.set (tooltips, false, -1, true);
    EXPECT_FALSE (button.getToggleState());
}
