/*
 * Checks the carers that tie the undo and redo buttons, the preset name label and the dirty dot to
 * the core. Each test changes the core or clicks a button and then reads the widget. triggerClick
 * only posts a message, so the button tests run the message loop before they look, while the label
 * and the dot are read straight after the call.
 */
#include "framework_ui/CurrentPresetDirtyIndicatorCarer.h"
#include "framework_ui/CurrentPresetNameDisplayCarer.h"
#include "framework_ui/PresetDirtyIndicator.h"
#include "framework_ui/UndoRedoButtonCarer.h"
#include "tests/framework_ui/CarerTestSupport.h"

namespace
{
class UndoRedoButtonCarerTest : public qs::test::CarerTest
{
protected:
    UndoRedoButtonCarerTest()
    {
        // A new button is enabled by default, so both are first brought in line with the start of
        // the history, where there is nothing to undo or redo.
        undo.refresh();
        redo.refresh();
    }

    /** Sets dry and records it, the way a knob's carer does. */
    void change (float dry)
    {
        core->setParameterNormalised (zt::ParameterAddress ("dry"), dry, true, nullptr);
        core->pushHistory ("Dry");
    }

    float dry() { return parameter ("dry").getNormalised(); }

    // The carers below keep working with these buttons and the core, so the buttons are declared
    // first and are destroyed last.
    juce::TextButton undoButton { "undo" }, redoButton { "redo" };
    zt::UndoRedoButtonCarer undo { core.get(), &undoButton, false };
    zt::UndoRedoButtonCarer redo { core.get(), &redoButton, true };
};
} // namespace

// Undo while there is an entry before the current one, redo while there is one after it.
TEST_F (UndoRedoButtonCarerTest, EnableRulesFollowTheHistory)
{
    struct Step
    {
        const char* what;
        std::function<void()> action;
        int position;
        bool undoEnabled, redoEnabled;
        float dry;
    };

    // The steps build on each other, so their order matters. Dry goes 0.25, 0.5, 0.75 up to
    // position 2, two undos lead back to 0.25, and a redo gives 0.5 at position 1. Changing to 0.1
    // there replaces the entry holding 0.75 and ends at position 2 again.
    const std::vector<Step> steps {
        { "start", [] {}, 0, false, false, 0.25f },
        { "two changes", [this] { change (0.5f); change (0.75f); }, 2, true, false, 0.75f },
        { "undo", [this] { undoButton.triggerClick(); }, 1, true, true, 0.5f },
        { "undo again", [this] { undoButton.triggerClick(); }, 0, false, true, 0.25f },
        { "undo at the start", [this] { undoButton.triggerClick(); }, 0, false, true, 0.25f },
        { "redo", [this] { redoButton.triggerClick(); }, 1, true, true, 0.5f },
        { "a change drops the redo entry", [this] { change (0.1f); }, 2, true, false, 0.1f },
        { "redo at the end", [this] { redoButton.triggerClick(); }, 2, true, false, 0.1f },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.action();
        qs::test::runMessageLoopFor (5);
        EXPECT_EQ (position(), step.position);
        EXPECT_EQ (undoButton.isEnabled(), step.undoEnabled);
        EXPECT_EQ (redoButton.isEnabled(), step.redoEnabled);
        EXPECT_FLOAT_EQ (dry(), step.dry);
    }
}

// An entry that does not load leaves the position on the state that is really there.
TEST_F (UndoRedoButtonCarerTest, FailedLoadKeepsThePosition)
{
    change (0.5f);
    setup().rejectLoads = true;

    undoButton.triggerClick();
    qs::test::runMessageLoopFor (5);
    // The position would be 0 here if it moved before the load had succeeded.
    EXPECT_EQ (position(), 1);
    EXPECT_FLOAT_EQ (dry(), 0.5f);
    EXPECT_TRUE (undoButton.isEnabled());
    EXPECT_FALSE (redoButton.isEnabled());

    setup().rejectLoads = false;
    // The same undo works once loads are accepted, so the failed try has not used up or dropped
    // the entry.
    undoButton.triggerClick();
    qs::test::runMessageLoopFor (5);
    EXPECT_EQ (position(), 0);
    EXPECT_FLOAT_EQ (dry(), 0.25f);
    EXPECT_TRUE (redoButton.isEnabled());
}

using PresetDisplayCarersTest = qs::test::CarerTest;

TEST_F (PresetDisplayCarersTest, NameShowsTheBankInBanksMode)
{
    struct Case
    {
        bool showBank;
        const char* bank;
        const char* text;
    };

    juce::Label label;
    zt::CurrentPresetNameDisplayCarer carer (core.get(), &label);

    for (const auto& testCase : { Case { true, "Drums", "Drums - Soft" }, Case { false, "Drums", "Soft" },
                                  Case { true, "", "Soft" } })
    {
        // The mode is set before the names, as the label is filled when they change. Without a
        // bank name the separator goes too.
        carer.setShowBankName (testCase.showBank);
        core->setSourceNames (testCase.bank, "Soft", "id-" + juce::String (testCase.bank) + juce::String ((int) testCase.showBank), true);
        EXPECT_EQ (label.getText(), testCase.text);
    }

    // A state load refreshes it too.
    core->setSourceNames ("Keys", "Warm", "id-warm", false);
    EXPECT_EQ (label.getText(), "Soft");
    // The carer is told of a state load directly, with no real load taking place. The bank shows
    // because the loop's last case left that mode on.
    carer.stateLoaded (core.get(), zt::PluginCore::presetStateMode);
    EXPECT_EQ (label.getText(), "Keys - Warm");
}

TEST_F (PresetDisplayCarersTest, DirtyDotFollowsTheDirtyFlag)
{
    zt::PresetDirtyIndicator dot ("presetDirtyIndicator");
    zt::CurrentPresetDirtyIndicatorCarer carer (core.get(), &dot);
    carer.refresh();
    EXPECT_FALSE (dot.isVisible());

    // No refresh is called from here on: the changed value makes the preset dirty, and the carer
    // has to follow the core's announcement by itself.
    core->setParameterNormalised (zt::ParameterAddress ("dry"), 0.9f, true, nullptr);
    EXPECT_TRUE (dot.isVisible());

    core->setDirty (false, true);
    EXPECT_FALSE (dot.isVisible());
}
