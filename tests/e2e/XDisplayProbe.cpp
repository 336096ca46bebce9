/*
 * Drives and observes an X display from outside the application under test, over an Xlib
 * connection of its own. Callers get an instance from open(), look a window up by its title, and
 * pass the resulting id to the methods that read its geometry, stacking or pixels, or that act on
 * it. Input is faked through the XTest extension, so it arrives as pointer and key events of the
 * display itself. Requests that change something are followed by XSync, which waits until the
 * server has processed them but not until the application or window manager has reacted, so
 * callers poll for the effect. The connection and the list of cover windows live in Pimpl and are
 * shared by all methods.
 */
#include "tests/e2e/XDisplayProbe.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

// Owns the connection and the cover windows, and holds the window searches that several public
// methods build on.
struct XDisplayProbe::Pimpl
{
    // Stays null if opening failed; the destructor allows for that, because open() drops such a
    // Pimpl.
    Display* display = nullptr;

    ~Pimpl()
    {
        if (display != nullptr)
        {
            // The covers have to go while the connection is still open, since destroying them
            // needs it.
            for (const auto cover : covers)
                XDestroyWindow (display, cover);

            XCloseDisplay (display);
        }
    }

    juce::String getTitle (Window window) const
    {
        // The title is stored as UTF-8, which XFetchName does not read.
        const auto utf8 = XInternAtom (display, "UTF8_STRING", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        juce::String title;

        // The length is counted in 32-bit units, so 1024 reads up to 4096 bytes of title.
        // AnyPropertyType lets the type be judged afterwards instead of having a mismatch return
        // no data.
        if (XGetWindowProperty (display, window, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type, &format, &count, &remaining, &data) == Success
            && data != nullptr)
        {
            if ((type == utf8 || type == XA_STRING) && format == 8)
                title = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), static_cast<int> (count));

            XFree (data);
        }

        return title;
    }

    /** The viewable top-level windows, bottom of the stack first. */
    juce::Array<Window> topLevels() const
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        juce::Array<Window> windows;

        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
            return windows;

        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes {};

            // A window can vanish between the tree query and this call; the call then returns 0
            // and the window is skipped.
            if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                windows.add (children[i]);
        }

        if (children != nullptr)
            XFree (children);

        return windows;
    }

    // Looks at the viewable top-level windows and one level below them, so a window is found with
    // or without a window manager's frame. A window inside an unmapped frame, such as a minimised
    // one, is not found.
    juce::Array<Window> findAll (const juce::String& title) const
    {
        juce::Array<Window> found;

        for (const auto window : topLevels())
        {
            if (getTitle (window) == title)
            {
                found.add (window);
                // A match at the top level is complete in itself; its children are not searched.
                continue;
            }

            // A window manager puts each window into a frame of its own.
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;

            if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
                continue;

            for (unsigned int i = 0; i < count; ++i)
                if (getTitle (children[i]) == title)
                    found.add (children[i]);

            if (children != nullptr)
                XFree (children);
        }

        return found;
    }

    // Ids of the windows made by cover() and not yet destroyed. removeCovers() empties the list so
    // that the destructor does not destroy them a second time.
    juce::Array<Window> covers;
};

// Xlib's default handler ends the process on an error such as BadWindow. With this one, the
// failing call returns its failure value and the methods here turn that into an empty result.
static int ignoreXErrors (Display*, XErrorEvent*)
{
    // The application's windows come and go while the test looks at them.
    return 0;
}

// Returns null if the display cannot be opened. The error handler it installs applies to the whole
// process, not just to this connection.
std::unique_ptr<XDisplayProbe> XDisplayProbe::open (const juce::String& displayName)
{
    auto pimpl = std::make_unique<Pimpl>();
    pimpl->display = XOpenDisplay (displayName.toRawUTF8());

    if (pimpl->display == nullptr)
        return {};

    XSetErrorHandler (ignoreXErrors);
    return std::unique_ptr<XDisplayProbe> (new XDisplayProbe (std::move (pimpl)));
}

XDisplayProbe::XDisplayProbe (std::unique_ptr<Pimpl> p)
    : pimpl (std::move (p))
{
}

XDisplayProbe::~XDisplayProbe() = default;

unsigned long XDisplayProbe::findWindow (const juce::String& title, int timeoutMs) const
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    for (;;)
    {
        if (const auto windows = pimpl->findAll (title); ! windows.isEmpty())
            return windows.getFirst();

        // Checked after the search, so a timeout of 0 still searches once.
        if (juce::Time::getMillisecondCounter() >= deadline)
            return 0;

        juce::Thread::sleep (50);
    }
}

// The area is in screen coordinates and leaves out the window manager's frame; an unknown window
// gives an empty rectangle.
juce::Rectangle<int> XDisplayProbe::getBounds (unsigned long window) const
{
    XWindowAttributes attributes {};

    if (XGetWindowAttributes (pimpl->display, window, &attributes) == 0)
        return {};

    int x = 0, y = 0;
    Window child = 0;
    // The x and y in the attributes are relative to the parent, which is the frame once the window
    // has one. Translating the window's own origin to the root gives the screen position: with a
    // frame at (100, 50), 1 pixel wide at the left and 20 high at the top, the result is (101,
    // 70).
    XTranslateCoordinates (pimpl->display, window, DefaultRootWindow (pimpl->display), 0, 0, &x, &y, &child);
    return { x, y, attributes.width, attributes.height };
}

void XDisplayProbe::move (unsigned long window, juce::Point<int> topLeft) const
{
    XMoveWindow (pimpl->display, window, topLeft.x, topLeft.y);
    XSync (pimpl->display, False);
}

juce::Array<unsigned long> XDisplayProbe::findWindows (const juce::String& title) const
{
    juce::Array<unsigned long> windows;

    for (const auto window : pimpl->findAll (title))
        windows.add (window);

    return windows;
}

unsigned long XDisplayProbe::cover (unsigned long window) const
{
    const auto bounds = getBounds (window);
    const auto screen = DefaultScreen (pimpl->display);
    // X rejects a window of zero width or height, hence the minimum of 1.
    const auto cover = XCreateSimpleWindow (pimpl->display, DefaultRootWindow (pimpl->display), bounds.getX(), bounds.getY(),
                                            static_cast<unsigned int> (juce::jmax (1, bounds.getWidth())),
                                            static_cast<unsigned int> (juce::jmax (1, bounds.getHeight())), 0,
                                            BlackPixel (pimpl->display, screen), WhitePixel (pimpl->display, screen));
    XMapRaised (pimpl->display, cover);
    XSync (pimpl->display, False);
    pimpl->covers.add (cover);
    return cover;
}

void XDisplayProbe::removeCovers() const
{
    for (const auto cover : pimpl->covers)
        XDestroyWindow (pimpl->display, cover);

    pimpl->covers.clear();
    XSync (pimpl->display, False);
}

// Compares positions in the bottom-to-top list of viewable top-level windows. An id that is not in
// it, such as a window inside a frame, makes the answer false in either order.
bool XDisplayProbe::isAbove (unsigned long upper, unsigned long lower) const
{
    const auto stack = pimpl->topLevels();
    const auto upperIndex = stack.indexOf (upper), lowerIndex = stack.indexOf (lower);
    return upperIndex >= 0 && lowerIndex >= 0 && upperIndex > lowerIndex;
}

juce::Image XDisplayProbe::capture (unsigned long window) const
{
    XWindowAttributes attributes {};

    if (XGetWindowAttributes (pimpl->display, window, &attributes) == 0 || attributes.width <= 0 || attributes.height <= 0)
        return {};

    auto* ximage = XGetImage (pimpl->display, window, 0, 0, static_cast<unsigned int> (attributes.width),
                              static_cast<unsigned int> (attributes.height), AllPlanes, ZPixmap);

    // XGetImage fails for a window that is unmapped or reaches past the screen; the caller then
    // gets an invalid image.
    if (ximage == nullptr)
        return {};

    // The image need not be cleared first, as the loops write each pixel.
    juce::Image image (juce::Image::RGB, attributes.width, attributes.height, false);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < attributes.height; ++y)
    {
        for (int x = 0; x < attributes.width; ++x)
        {
            const auto value = XGetPixel (ximage, x, y);
            // The shifts fit eight bits per channel with red on top: 0x336699 gives red 0x33,
            // green 0x66 and blue 0x99.
            pixels.setPixelColour (x, y, juce::Colour (static_cast<juce::uint8> ((value & ximage->red_mask) >> 16),
                                                       static_cast<juce::uint8> ((value & ximage->green_mask) >> 8),
                                                       static_cast<juce::uint8> (value & ximage->blue_mask)));
        }
    }

    XDestroyImage (ximage);
    return image;
}

void XDisplayProbe::movePointer (juce::Point<int> screenPosition) const
{
    // A screen number of -1 means the screen the pointer is on.
    XTestFakeMotionEvent (pimpl->display, -1, screenPosition.x, screenPosition.y, CurrentTime);
    XSync (pimpl->display, False);
}

void XDisplayProbe::click (juce::Point<int> screenPosition) const
{
    movePointer (screenPosition);
    // Gives the application time to notice the pointer's arrival before the button goes down.
    juce::Thread::sleep (50);
    XTestFakeButtonEvent (pimpl->display, 1, True, CurrentTime);
    XSync (pimpl->display, False);
    juce::Thread::sleep (50);
    XTestFakeButtonEvent (pimpl->display, 1, False, CurrentTime);
    XSync (pimpl->display, False);
}

void XDisplayProbe::drag (juce::Point<int> from, juce::Point<int> to, int steps) const
{
    movePointer (from);
    juce::Thread::sleep (50);
    XTestFakeButtonEvent (pimpl->display, 1, True, CurrentTime);
    XSync (pimpl->display, False);

    for (int step = 1; step <= steps; ++step)
    {
        juce::Thread::sleep (20);
        // Multiplying before dividing keeps the integer path accurate and ends exactly on the
        // target: 10 pixels in 4 steps go through 2, 5, 7 and 10.
        movePointer (from + (to - from) * step / steps);
    }

    juce::Thread::sleep (50);
    XTestFakeButtonEvent (pimpl->display, 1, False, CurrentTime);
    XSync (pimpl->display, False);
}

void XDisplayProbe::pressKey (const juce::String& keysymName) const
{
    const auto keysym = XStringToKeysym (keysymName.toRawUTF8());
    // Only the key itself is pressed, without modifiers, so "A" and "a" press the same key. An
    // unknown name, or a symbol the keyboard map lacks, gives 0 and nothing is sent.
    const auto keycode = keysym != NoSymbol ? static_cast<unsigned int> (XKeysymToKeycode (pimpl->display, keysym)) : 0u;
    jassert (keycode != 0);

    if (keycode == 0)
        return;

    XTestFakeKeyEvent (pimpl->display, keycode, True, CurrentTime);
    XSync (pimpl->display, False);
    juce::Thread::sleep (30);
    XTestFakeKeyEvent (pimpl->display, keycode, False, CurrentTime);
    XSync (pimpl->display, False);
}

void XDisplayProbe::requestClose (unsigned long window) const
{
    // What a title bar's close button sends, through the window manager or not.
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (pimpl->display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long> (XInternAtom (pimpl->display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, which decides itself whether to close.
    XSendEvent (pimpl->display, window, False, NoEventMask, &event);
    XSync (pimpl->display, False);
}

bool XDisplayProbe::waitForWindowManager (int timeoutMs) const
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    // A window manager that follows the EWMH standard sets this property on the root window, so
    // its presence shows that one is running.
    const auto check = XInternAtom (pimpl->display, "_NET_SUPPORTING_WM_CHECK", False);

    for (;;)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        const auto found = XGetWindowProperty (pimpl->display, DefaultRootWindow (pimpl->display), check, 0, 1, False, XA_WINDOW,
                                               &type, &format, &count, &remaining, &data) == Success
                           && count == 1;

        // Freed before the result is looked at, so a retry does not leak the buffer.
        if (data != nullptr)
            XFree (data);

        if (found)
            return true;

        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        juce::Thread::sleep (50);
    }
}

// Empty until the window manager has set the property, which lets callers wait for the window to
// be framed.
std::optional<juce::BorderSize<int>> XDisplayProbe::getFrameExtents (unsigned long window) const
{
    const auto extentsAtom = XInternAtom (pimpl->display, "_NET_FRAME_EXTENTS", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::optional<juce::BorderSize<int>> extents;

    if (XGetWindowProperty (pimpl->display, window, extentsAtom, 0, 4, False, XA_CARDINAL, &type, &format, &count, &remaining, &data) == Success
        && data != nullptr)
    {
        if (format == 32 && count == 4)
        {
            // Xlib hands out format 32 data as an array of long, even where long has 64 bits.
            const auto* values = reinterpret_cast<const long*> (data);
            // The property's order is left, right, top, bottom, while BorderSize takes top, left,
            // bottom, right. Values of 1, 1, 20, 1 become a top of 20 and 1 on the other sides.
            extents = juce::BorderSize<int> (static_cast<int> (values[2]), static_cast<int> (values[0]),
                                             static_cast<int> (values[3]), static_cast<int> (values[1]));
        }

        XFree (data);
    }

    return extents;
}

bool XDisplayProbe::isViewable (unsigned long window) const
{
    XWindowAttributes attributes {};
    // IsViewable requires the ancestors to be mapped too, so a window whose frame is hidden counts
    // as not viewable, as does one that no longer exists.
    return XGetWindowAttributes (pimpl->display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

void XDisplayProbe::minimise (unsigned long window) const
{
    // This only sends a request to the window manager; without one running, nothing is minimised.
    XIconifyWindow (pimpl->display, window, DefaultScreen (pimpl->display));
    XSync (pimpl->display, False);
}
