/*
 * Checks a dialog's geometry through static functions first, then opens real dialogs and inspects
 * them while they are modal. The window cases hold their dialog in a SafePointer, because a dialog
 * deletes itself after its modal state ends, and run the message loop until that pointer reads
 * null. Teardown ends whatever is still modal, so a case may return with its dialog open. The
 * panels inside are checked by finding child components by name and comparing their bounds.
 */
#include "framework/util/ModalComponents.h"
#include "framework_ui/ComponentContainer.h"
#include "framework_ui/PluginDialog.h"
#include "framework_ui/SnowWhiteTheme.h"
#include "framework_ui/WaitingWheel.h"
#include "tests/support/Display.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

using zt::PluginDialog;

TEST (PluginDialog, MessageLabelsAreSizedToTheirText)
{
    // The expected heights below hold for this font height only, and the expected widths are
    // measured with the same font object the label gets.
    const juce::Font font = zt::SnowWhiteTheme::getInstance().getFont (zt::SnowWhiteTheme::Face::regular, 15.0f);

    struct Case
    {
        juce::String text;
        int height;
        // Has to be the line that measures widest in the font, since the expected width comes from
        // it alone.
        juce::String widestLine;
    };

    // The height is rounded once for the whole text: two lines give 39, where two separately
    // rounded lines would give 40. The empty second line of the last text counts as a full line.
    const Case cases[] = {
        { "one line", 20, "one line" },                       // 15 x 1.3 = 19.5
        { "short\nthe longer line", 39, "the longer line" },  // 2 x 19.5
        { "a\n\nthird\nfourth", 78, "fourth" },              // 4 x 19.5
    };

    for (const auto& testCase : cases)
    {
        const auto label = PluginDialog::createMessageLabel (testCase.text, font, juce::Justification::centred);
        EXPECT_EQ (label->getHeight(), testCase.height) << testCase.text;
        // The label is 2.5 percent wider than its widest line: a measured 200 pixels becomes 205.
        EXPECT_EQ (label->getWidth(), juce::roundToInt (font.getStringWidthFloat (testCase.widestLine) * 1.025f)) << testCase.text;
        EXPECT_EQ (label->getName(), "messageLabel");
        EXPECT_EQ (label->getText(), testCase.text);
        // Both start as true, so the check below passes only if the getter really reports false.
        bool clicks = true, childClicks = true;
        label->getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks);
    }
}

TEST (PluginDialog, TheWaitingWheelFollowsTheLabelBetween40And70)
{
    // The side equals the label height, held between 40 and 70: 30 is raised to 40, 55 stays, 100
    // is cut to 70.
    for (const auto& [labelHeight, side] : { std::pair { 30, 40 }, std::pair { 55, 55 }, std::pair { 100, 70 } })
        EXPECT_EQ (PluginDialog::waitingWheelSide (labelHeight), side) << labelHeight;
}

TEST (PluginDialog, AClickOnAWindowItDoesNotOverlapCentresItThere)
{
    using Rect = juce::Rectangle<int>;

    struct Case
    {
        const char* what;
        Rect dialog, clicked;
        // The dialog's new top left corner, or no value where it must stay where it is.
        std::optional<juce::Point<int>> place;
    };

    // In the second row the clicked window's centre is (600 + 200, 400 + 150) = (800, 550); less
    // half the dialog, (100, 50), that gives (700, 500). In the last row the dialog ends at x =
    // 100 where the window begins, which shares no pixel and therefore still moves it.
    const Case cases[] = {
        { "overlapping: only to the front", { 100, 100, 200, 100 }, { 50, 50, 400, 300 }, std::nullopt },
        { "apart: centred", { 0, 0, 200, 100 }, { 600, 400, 400, 300 }, juce::Point<int> (700, 500) },
        { "odd sizes round down", { 0, 0, 201, 101 }, { 600, 400, 401, 301 }, juce::Point<int> (700, 500) },
        { "touching edges do not overlap", { 0, 0, 100, 100 }, { 100, 0, 100, 100 }, juce::Point<int> (100, 0) },
    };

    for (const auto& testCase : cases)
        EXPECT_EQ (PluginDialog::placeAfterClickElsewhere (testCase.dialog, testCase.clicked), testCase.place) << testCase.what;
}

namespace
{
/** Dialogs open windows: these run under Xvfb. */
class PluginDialogWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QS_REQUIRE_DISPLAY();
    }

    // Ending a modal state only starts the clean-up; the dialogs are deleted from the message
    // loop, so it runs for a moment before the next case. The waiting dialog's case relies on
    // this, as it never closes its dialog.
    void TearDown() override
    {
        zt::exitAllModalComponents (0);
        qs::test::runMessageLoopFor (30);
    }

    // Gives null both when nothing is modal and when the modal component is of another type.
    static PluginDialog* currentDialog()
    {
        return dynamic_cast<PluginDialog*> (juce::Component::getCurrentlyModalComponent());
    }
};
} // namespace

TEST_F (PluginDialogWindowTest, ShowOpensAModalDialogThatDeletesItselfWithItsContent)
{
    juce::Component parent;
    // The parent is never shown; its scale is what the dialog's desktop scale factor is compared
    // with below.
    parent.setTransform (juce::AffineTransform::scale (1.5f));
    parent.setBounds (0, 0, 400, 300);

    // A start value that differs from the expected 0, so the later check proves that the callback
    // ran.
    int result = -2;
    // Ownership passes to the dialog in the call below. The raw pointer serves for comparison
    // while the dialog lives, and the SafePointer shows afterwards that the content was deleted
    // too.
    auto* content = new juce::Component();
    content->setSize (220, 120);
    const juce::Component::SafePointer<juce::Component> contentWatch (content);

    const juce::Component::SafePointer<PluginDialog> dialog (
        PluginDialog::show ("Title", juce::DocumentWindow::closeButton, std::unique_ptr<juce::Component> (content), 7, &parent,
                            juce::ModalCallbackFunction::create ([&result] (int r) { result = r; })));

    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (currentDialog(), dialog.getComponent());
    EXPECT_EQ (static_cast<int> (dialog->getProperties()["zt_modalId"]), 7);
    EXPECT_EQ (dialog->getContentComponent(), content);
    EXPECT_FALSE (dialog->isResizable());
    EXPECT_FLOAT_EQ (dialog->getDesktopScaleFactor(), 1.5f) << "the editor's zoom";
    EXPECT_EQ (dialog->getBorderThickness(), juce::BorderSize<int>());
    EXPECT_GT (dialog->getShownAt(), 0);
    EXPECT_EQ (&dialog->getLookAndFeel(), &zt::SnowWhiteTheme::getInstance());

    // The dialog is not expected to be gone when this returns, so the result is read only after
    // the loop has seen it disappear.
    dialog->closeButtonPressed();
    EXPECT_TRUE (qs::test::runMessageLoopUntil ([&] { return dialog == nullptr; }));
    EXPECT_EQ (result, 0);
    EXPECT_EQ (contentWatch, nullptr);
}

TEST_F (PluginDialogWindowTest, AMessageDialogHasItsTextAndAnOkButton)
{
    const juce::Component::SafePointer<PluginDialog> dialog (
        PluginDialog::showMessage ("Note", "The bank was saved.\nAll is well.", juce::Justification::centred, 3, nullptr));
    ASSERT_NE (dialog, nullptr);

    auto* panel = dynamic_cast<zt::ComponentContainer*> (dialog->getContentComponent());
    ASSERT_NE (panel, nullptr);
    auto* label = panel->findComponent ("messageLabel");
    auto* button = dynamic_cast<PluginDialog::ExitModalStateButton*> (panel->findComponent ("OK"));
    ASSERT_NE (label, nullptr);
    ASSERT_NE (button, nullptr);

    EXPECT_EQ (label->getPosition(), juce::Point<int> (10, 10));
    // Centred in the panel: a label 200 wide makes the panel 220 wide and puts the button at (200
    // - 50 + 20) / 2 = 85, with 85 left on its right.
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> ((label->getWidth() - 50 + 20) / 2, label->getBottom() + 10, 50, 30));
    EXPECT_EQ (panel->getWidth(), label->getWidth() + 20);
    // With a label 39 high, the label ends at 49, the button runs from 59 to 89 and the panel ends
    // at 99, which leaves 10 below the button.
    EXPECT_EQ (panel->getHeight(), 30 + label->getHeight() + 30);
    EXPECT_EQ (button->result, 0);

    // triggerClick posts the click instead of handling it at once, so the dialog closes only while
    // the message loop runs.
    button->triggerClick();
    EXPECT_TRUE (qs::test::runMessageLoopUntil ([&] { return dialog == nullptr; }));
}

TEST_F (PluginDialogWindowTest, AWaitingDialogTurnsAWheelBesideItsText)
{
    const juce::Component::SafePointer<PluginDialog> dialog (PluginDialog::showWaitingMessage ("Wait", "Copying the banks...", 4, nullptr));
    ASSERT_NE (dialog, nullptr);

    auto* panel = dynamic_cast<zt::ComponentContainer*> (dialog->getContentComponent());
    ASSERT_NE (panel, nullptr);
    auto* wheel = dynamic_cast<zt::WaitingWheel*> (panel->findComponent ("waitingWheel"));
    auto* label = panel->findComponent ("messageLabel");
    ASSERT_NE (wheel, nullptr);
    ASSERT_NE (label, nullptr);

    EXPECT_TRUE (wheel->isStarted());
    EXPECT_TRUE (wheel->isTurning()) << "the dialog is on screen";
    const auto firstPhase = wheel->getPhase();
    // Compared with a first reading instead of a fixed phase, because the time already passed on
    // screen varies.
    EXPECT_TRUE (qs::test::runMessageLoopUntil ([&] { return wheel->getPhase() != firstPhase; })) << "the wheel turns";
    EXPECT_EQ (wheel->getWidth(), PluginDialog::waitingWheelSide (label->getHeight()));
    EXPECT_EQ (wheel->getHeight(), wheel->getWidth());
    // The wheel is centred vertically while the label stays at the top margin. A label 20 high
    // gives a wheel of 40 and a panel of 60, so the wheel sits at y = 10 and the label starts at x
    // = 10 + 40 + 10 = 60.
    EXPECT_EQ (wheel->getPosition(), juce::Point<int> (10, (panel->getHeight() - wheel->getHeight()) / 2));
    EXPECT_EQ (label->getPosition(), juce::Point<int> (wheel->getRight() + 10, 10));
    EXPECT_EQ (panel->getWidth(), wheel->getWidth() + label->getWidth() + 30);
    EXPECT_EQ (panel->getHeight(), juce::jmax (wheel->getHeight(), label->getHeight()) + 20);
    EXPECT_EQ (static_cast<int> (dialog->getProperties()["zt_modalId"]), 4);
}
