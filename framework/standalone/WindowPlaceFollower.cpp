#include "framework/standalone/WindowPlaceFollower.h"

#include "framework/standalone/WindowFrame.h"

// After JUCE: Xlib defines macros (None, Bool, Status) that JUCE's names must not meet.
#include <X11/Xlib.h>

namespace zt
{

WindowPlaceFollower::WindowPlaceFollower (juce::Component& windowToFollow) : window (windowToFollow)
{
}

WindowPlaceFollower::~WindowPlaceFollower()
{
    stopTimer();
}

void WindowPlaceFollower::followFraming (FramedCallback onFramed)
{
    framedCallback = std::move (onFramed);
    follow (framingChecks);
}

void WindowPlaceFollower::followShownPlace()
{
    if (framedCallback == nullptr)
        follow (followingChecks);
}

void WindowPlaceFollower::follow (int checks)
{
    checksLeft = checks;
    agreeingReads = 0;
    stillReads = 0;
    startTimer (checkIntervalMs);
}

void WindowPlaceFollower::takePlaceShown (juce::Component& window, juce::Point<int> content)
{
    // JUCE sends the place on as the frame's corner, where the frame is.
    window.setBounds (window.getBounds().withPosition (content));
}

void WindowPlaceFollower::askToReadPlace (juce::Component& window)
{
    auto* handle = window.getWindowHandle();

    if (handle == nullptr)
        return;

    // What JUCE does with a move the window manager tells: it asks the
    // display server where the window is. Nothing is moved.
    if (auto* display = XOpenDisplay (nullptr))
    {
        const auto native = reinterpret_cast<::Window> (handle);
        XEvent event {};
        event.xconfigure.type = ConfigureNotify;
        event.xconfigure.event = native;
        event.xconfigure.window = native;
        event.xconfigure.width = window.getWidth();
        event.xconfigure.height = window.getHeight();
        event.xconfigure.above = 0;
        XSendEvent (display, native, False, StructureNotifyMask, &event);
        XCloseDisplay (display);
    }
}

void WindowPlaceFollower::timerCallback()
{
    auto* peer = window.getPeer();

    if (--checksLeft < 0 || peer == nullptr)
    {
        framedCallback = nullptr;
        stopTimer();
        return;
    }

    if (peer->isFullScreen())
        return;

    // JUCE's frame first: without a window manager there never is one, and
    // nothing need be asked of the display server.
    const auto frame = peer->getFrameSizeIfPresent();
    const auto onScreen = frame ? WindowFrame::findOnScreen (window) : std::nullopt;

    if (! onScreen || ! onScreen->framed)
    {
        agreeingReads = stillReads = 0;
        return;
    }

    stillReads = onScreen->content == lastContent ? stillReads + 1 : 1;
    lastContent = onScreen->content;

    if (framedCallback != nullptr)
    {
        const auto onFramed = std::exchange (framedCallback, nullptr);
        checksLeft = followingChecks;
        onFramed (onScreen->content, *frame);
        return;
    }

    if (window.getPosition() == onScreen->content)
    {
        if (++agreeingReads >= readsInAgreement)
            stopTimer();

        return;
    }

    agreeingReads = 0;

    // A place the window manager still changes (a move asked for and not yet
    // made, a step of an animation) is read again only once it holds.
    if (stillReads >= 2)
        askToReadPlace (window);
}

} // namespace zt
