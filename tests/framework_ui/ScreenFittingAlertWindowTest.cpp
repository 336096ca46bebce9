#include "framework_ui/ScreenFittingAlertWindow.h"
#include "framework_ui/SnowWhiteTheme.h"
#include "tests/support/Display.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

using zt::ScreenFittingAlertWindow;

TEST (ScreenFittingAlertWindow, TakesTheLargestScaleUpToTheWantedOneThatFits)
{
    struct Case { juce::Rectangle<int> bounds; float wanted, floor, scale; };
    const juce::Rectangle<int> laptop (0, 0, 1280, 800);

    const Case cases[] = {
        { { 0, 0, 400, 200 }, 2.0f, 1.0f, 2.0f },    // fits as wanted
        { { 0, 0, 785, 200 }, 2.0f, 1.0f, 1.6f },    // 1256 wide is what fits inside the margins
        { { 0, 0, 400, 776 }, 1.5f, 1.0f, 1.0f },    // the height decides
        { { 0, 0, 1500, 200 }, 1.0f, 1.0f, 1.0f },   // never below the floor
        { { 0, 0, 400, 200 }, 0.5f, 0.5f, 0.5f },    // a smaller scale stays
        { {}, 2.0f, 1.0f, 2.0f },                    // nothing laid out yet
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (ScreenFittingAlertWindow::getFittingScale (c.bounds, laptop, c.wanted, c.floor), c.scale) << c.bounds.toString();

    EXPECT_FLOAT_EQ (ScreenFittingAlertWindow::getFittingScale ({ 0, 0, 896, 200 }, {}, 2.0f, 1.0f), 2.0f) << "no screen";
}

// The start-up message of an editor zoomed to 200 % with a long path in it:
// JUCE's own alert takes the zoom and outgrows the screen, pushed off its
// left edge; this one stays whole on the screen.
TEST (ScreenFittingAlertWindow, AnAlertOfAZoomedEditorStaysOnTheScreen)
{
    QS_REQUIRE_DISPLAY();
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);

    juce::Component window, editor;
    window.setBounds (display->userArea.getX() + 10, display->userArea.getY() + 10, 600, 400);
    editor.setBounds (0, 0, 300, 200);
    editor.setTransform (juce::AffineTransform::scale (2.0f));
    window.addAndMakeVisible (editor);
    window.addToDesktop (0);
    window.setVisible (true);

    const auto message = "The settings file as it was has been kept as:\n"
                         + juce::String::repeatedString ("/a/rather/long/folder/name", 12) + "/standalone-rejected.xml";
    std::unique_ptr<juce::AlertWindow> alert (
        ScreenFittingAlertWindow::create (zt::SnowWhiteTheme::getInstance(), "Qor Sorvalen error", message, "OK", {}, {},
                                          juce::MessageBoxIconType::NoIcon, 1, &editor));
    alert->enterModalState (true, nullptr, false);
    qs::test::runMessageLoopFor (100);

    auto* peer = alert->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto onScreen = peer->getBounds();
    EXPECT_GT (onScreen.getWidth(), alert->getWidth()) << "still larger than the desktop's own scale, as the editor is";
    EXPECT_TRUE (display->userArea.contains (onScreen)) << onScreen.toString() << " on " << display->userArea.toString();

    alert->exitModalState (0);
}
