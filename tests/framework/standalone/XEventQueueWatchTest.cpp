// Events Xlib has read from the X connection while JUCE was not looking wait
// until something new arrives on the socket; the watch gets them handled.
// GoogleTest first: Xlib's macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "framework/standalone/XEventQueueWatch.h"
#include "tests/support/Display.h"
#include "tests/support/MessageLoop.h"

namespace
{
using qs::test::runMessageLoopFor;
using qs::test::runMessageLoopUntil;

struct ClickedWindow : public juce::Component
{
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    void mouseUp (const juce::MouseEvent&) override { ++releases; }
    int presses = 0, releases = 0;
};

/** A click on the window, left in Xlib's queue: the round trip after it
    reads it from the socket, as a repaint's or a pointer query's round trip
    does on the message thread, and nothing else arrives after it. */
void queueClickUnseen (juce::Component& window)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const juce::XWindowSystemUtilities::ScopedXLock lock;

    for (const auto type : { ButtonPress, ButtonRelease })
    {
        XEvent click {};
        click.xbutton.type = type;
        click.xbutton.window = reinterpret_cast<::Window> (window.getWindowHandle());
        click.xbutton.root = DefaultRootWindow (display);
        click.xbutton.x = 50;
        click.xbutton.y = 40;
        click.xbutton.button = Button1;
        click.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        click.xbutton.same_screen = True;
        click.xbutton.time = CurrentTime;
        XSendEvent (display, click.xbutton.window, False, NoEventMask, &click);
    }

    XSync (display, False);
}

int eventsWaitingInXlib()
{
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    return XEventsQueued (juce::XWindowSystem::getInstance()->getDisplay(), QueuedAlready);
}
} // namespace

TEST (XEventQueueWatch, AClickLeftInXlibsQueueIsHandled)
{
    QS_REQUIRE_DISPLAY();

    ClickedWindow window;
    window.setBounds (100, 100, 200, 150);
    window.addToDesktop (0);
    window.setVisible (true);
    runMessageLoopFor (200);

    // The situation: the click waits in Xlib's queue, and the socket is
    // empty. Left alone it would wait for the next event from the server
    // (the end-to-end case of a close request right after the start shows
    // it); other clients of a shared display bring such events at any time,
    // so only the watch's part is checked here, before the loop runs again.
    zt::XEventQueueWatch watch (window);
    queueClickUnseen (window);
    ASSERT_GE (eventsWaitingInXlib(), 2) << "the click did not stay in the queue";
    ASSERT_EQ (window.presses, 0);
    EXPECT_TRUE (watch.wakeIfEventsWait()) << "the watch did not see the waiting click";

    EXPECT_TRUE (runMessageLoopUntil ([&] { return window.releases == 1; })) << "the waiting click was never handled";
    EXPECT_EQ (window.presses, 1);
}

TEST (XEventQueueWatch, AComponentOffTheDesktopHasNothingToWake)
{
    juce::Component notShown;
    zt::XEventQueueWatch watch (notShown);
    EXPECT_FALSE (watch.wakeIfEventsWait());
}
