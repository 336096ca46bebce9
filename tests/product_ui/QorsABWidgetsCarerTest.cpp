/*
 * Drives two radio-grouped slot buttons and two copy buttons with posted clicks and checks that
 * they stay in step with the core's compare slot. The carer links both sides: a click must reach
 * the core, and a switch made in the core must come back to the buttons. A counting listener shows
 * how often the slot really changed.
 */
#include "product_ui/QorsABWidgetsCarer.h"
#include "tests/engine/product/CoreTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using namespace qs::test;

struct CompareCounter : public QorsCoreListener
{
    void compareSlotChanged (QorsCore*) override { ++changes; }
    int changes = 0;
};

/** The four compare buttons as the toolbar makes them, with their carer. */
class QorsABWidgetsCarerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core = createStandaloneCore();
        ASSERT_NE (core, nullptr);
        core->addQorsListener (&counter);

        for (auto* button : { &aButton, &bButton })
        {
            button->setClickingTogglesState (true);
            button->setRadioGroupId (2563, juce::sendNotification);
        }

        carer = std::make_unique<QorsABWidgetsCarer> (QorsABWidgetsCarer::Widgets { core.get(), &aButton, &bButton, &abCopy, &baCopy });
        carer->updateButtons();
    }

    void TearDown() override
    {
        carer.reset();

        // The counter is declared after the core and so destroyed before it, hence the removal
        // here. The check covers a SetUp that stopped at its assertion, since TearDown still runs
        // then.
        if (core != nullptr)
            core->removeQorsListener (&counter);
    }

    void click (juce::Button& button)
    {
        // triggerClick posts a message instead of clicking at once, so the loop must run before
        // the result can be checked.
        button.triggerClick();
        runMessageLoopFor (20);
    }

    void expectSlotShown (bool a)
    {
        EXPECT_EQ (core->isCompareSlotA(), a);
        EXPECT_EQ (aButton.getToggleState(), a);
        EXPECT_EQ (bButton.getToggleState(), ! a);
        EXPECT_EQ (abCopy.isVisible(), a) << "A-to-B copy only while A is current";
        EXPECT_EQ (baCopy.isVisible(), ! a) << "B-to-A copy only while B is current";
    }

    void setDry (float value) { core->setParameterNormalised (dryAddress(), value, true, nullptr); }
    float dry() { return getNormalised (*core, dryAddress()); }

    ProductFolders folders;
    std::unique_ptr<Core> core;
    CompareCounter counter;
    juce::TextButton aButton { "A" }, bButton { "B" }, abCopy { "abCopyButton" }, baCopy { "baCopyButton" };
    std::unique_ptr<QorsABWidgetsCarer> carer;
};

TEST_F (QorsABWidgetsCarerTest, StartsOnAAndSwitchesOnceToB)
{
    expectSlotShown (true);

    click (bButton);
    expectSlotShown (false);
    EXPECT_EQ (counter.changes, 1) << "B's click switches; A's click turned off by the radio group does not switch back";

    click (aButton);
    expectSlotShown (true);
    EXPECT_EQ (counter.changes, 2);
}

TEST_F (QorsABWidgetsCarerTest, ClickingTheCurrentSlotChangesNothing)
{
    setDry (0.3f);
    click (aButton);

    expectSlotShown (true);
    EXPECT_EQ (counter.changes, 0);
    EXPECT_FLOAT_EQ (dry(), 0.3f) << "no state was swapped in";
}

TEST_F (QorsABWidgetsCarerTest, CopyButtonCopiesTheCurrentSlotIntoTheOther)
{
    setDry (0.3f);
    click (abCopy);
    // The copy was taken at 0.3. A then moves on to 0.7, so 0.3 in B and 0.7 back in A show that
    // the slots stay separate after the copy.
    setDry (0.7f);

    click (bButton);
    EXPECT_FLOAT_EQ (dry(), 0.3f) << "B holds the copy of A";

    click (aButton);
    EXPECT_FLOAT_EQ (dry(), 0.7f);
}

TEST_F (QorsABWidgetsCarerTest, FollowsASwitchMadeElsewhere)
{
    // No message loop runs in between, so the buttons must follow within this call.
    core->setCompareSlot (false, true);
    expectSlotShown (false);
}
} // namespace
