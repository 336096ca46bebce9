#include "framework/standalone/WindowFrame.h"

// After JUCE: Xlib defines macros (None, Bool, Status) that JUCE's names must not meet.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zt
{

namespace
{
    // The frame last reported or answered for any window of this process, and
    // the window whose frame was last asked for (asked once: the answer is kept).
    std::optional<juce::BorderSize<int>> lastSeen;
    void* lastAsked = nullptr;

    // How long a window manager may take to answer the question.
    constexpr int answerTimeoutMs = 250;

    std::optional<juce::BorderSize<int>> readFrameExtents (Display* display, ::Window window)
    {
        const auto extentsAtom = XInternAtom (display, "_NET_FRAME_EXTENTS", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        std::optional<juce::BorderSize<int>> extents;

        if (XGetWindowProperty (display, window, extentsAtom, 0, 4, False, XA_CARDINAL, &type, &format, &count, &remaining, &data) == Success
             && data != nullptr)
        {
            // Left, right, top, bottom, as longs whatever the format says.
            if (format == 32 && count == 4)
            {
                const auto* values = reinterpret_cast<const long*> (data);
                extents = juce::BorderSize<int> ((int) values[2], (int) values[0], (int) values[3], (int) values[1]);
            }

            XFree (data);
        }

        return extents;
    }

    bool hasWindowManager (Display* display)
    {
        const auto check = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", True);

        if (check == 0)
            return false;

        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        const auto found = XGetWindowProperty (display, DefaultRootWindow (display), check, 0, 1, False, XA_WINDOW,
                                               &type, &format, &count, &remaining, &data) == Success
                           && data != nullptr && count == 1;

        if (data != nullptr)
            XFree (data);

        return found;
    }

    /** Asks the window manager for the frame it will put around the window
        (the window managers' common request for windows not yet mapped). */
    std::optional<juce::BorderSize<int>> askWindowManager (Display* display, ::Window window)
    {
        XEvent request {};
        request.xclient.type = ClientMessage;
        request.xclient.window = window;
        request.xclient.message_type = XInternAtom (display, "_NET_REQUEST_FRAME_EXTENTS", False);
        request.xclient.format = 32;
        XSendEvent (display, DefaultRootWindow (display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
        XFlush (display);

        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) answerTimeoutMs;

        for (;;)
        {
            if (auto extents = readFrameExtents (display, window))
                return extents;

            if (juce::Time::getMillisecondCounter() >= deadline)
                return {};

            juce::Thread::sleep (5);
        }
    }

    void copyProperty (Display* display, ::Window from, ::Window to, const char* name)
    {
        const auto property = XInternAtom (display, name, False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;

        if (XGetWindowProperty (display, from, property, 0, 64, False, AnyPropertyType, &type, &format, &count, &remaining, &data) == Success
             && data != nullptr)
        {
            if (count > 0)
                XChangeProperty (display, to, property, type, format, PropModeReplace, data, (int) count);

            XFree (data);
        }
    }

    /** Asks about a stand-in of the window's kind rather than the window
        itself: the answer is a property on the window asked about, and JUCE,
        finding one on its own window, would take the window for framed and
        place it by its content while the window manager still places it by
        the frame's corner. */
    std::optional<juce::BorderSize<int>> askWindowManagerFor (Display* display, ::Window window)
    {
        const auto standIn = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);

        // The decorations and the type decide the frame a window manager gives.
        copyProperty (display, window, standIn, "_MOTIF_WM_HINTS");
        copyProperty (display, window, standIn, "_NET_WM_WINDOW_TYPE");
        auto extents = askWindowManager (display, standIn);
        XDestroyWindow (display, standIn);
        XFlush (display);
        return extents;
    }
} // namespace

juce::BorderSize<int> WindowFrame::knownBy (const juce::Component& window)
{
    if (auto* peer = window.getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            return *frame;

    return {};
}

juce::BorderSize<int> WindowFrame::expectedFor (const juce::Component& window)
{
    auto* peer = window.getPeer();

    if (peer == nullptr)
        return {};

    if (const auto frame = peer->getFrameSizeIfPresent())
    {
        lastSeen = *frame;
        return *frame;
    }

    auto* handle = window.getWindowHandle();
    auto* display = handle != nullptr ? XOpenDisplay (nullptr) : nullptr;

    if (display == nullptr)
        return lastSeen.value_or (juce::BorderSize<int>());

    // A connection of its own: JUCE keeps its display to itself.
    const auto native = reinterpret_cast<::Window> (handle);
    std::optional<juce::BorderSize<int>> extents;
    const auto managed = hasWindowManager (display);

    if (managed)
    {
        extents = readFrameExtents (display, native);

        if (! extents && lastAsked != handle)
        {
            lastAsked = handle;
            extents = askWindowManagerFor (display, native);
        }
    }

    XCloseDisplay (display);

    if (! managed)
        return {};

    if (extents)
    {
        lastSeen = *extents;
        return *extents;
    }

    return lastSeen.value_or (getDefault());
}

std::optional<WindowFrame::OnScreen> WindowFrame::findOnScreen (const juce::Component& window)
{
    auto* peer = window.getPeer();
    auto* handle = window.getWindowHandle();
    auto* display = peer != nullptr && handle != nullptr ? XOpenDisplay (nullptr) : nullptr;

    if (display == nullptr)
        return {};

    const auto native = reinterpret_cast<::Window> (handle);
    int x = 0, y = 0;
    ::Window child = 0, root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int childCount = 0;
    XWindowAttributes attributes {};
    const auto found = XTranslateCoordinates (display, native, DefaultRootWindow (display), 0, 0, &x, &y, &child) != 0
                       && XQueryTree (display, native, &root, &parent, &children, &childCount) != 0
                       && XGetWindowAttributes (display, native, &attributes) != 0;

    if (children != nullptr)
        XFree (children);

    XCloseDisplay (display);

    if (! found)
        return {};

    // A window manager puts the window into a frame window of its own.
    const auto scale = peer->getPlatformScaleFactor();
    return OnScreen { { juce::roundToInt (x / scale), juce::roundToInt (y / scale) },
                      parent != root && attributes.map_state == IsViewable };
}

bool WindowFrame::isFramedAsKnown (const juce::Component& window)
{
    auto* peer = window.getPeer();

    if (peer == nullptr || ! peer->getFrameSizeIfPresent())
        return false;

    const auto onScreen = findOnScreen (window);
    return onScreen && onScreen->framed && onScreen->content == window.getScreenPosition();
}

} // namespace zt
