#include "tests/e2e/XDisplayProbe.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

struct XDisplayProbe::Pimpl
{
    Display* display = nullptr;

    ~Pimpl()
    {
        if (display != nullptr)
            XCloseDisplay (display);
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

        if (XGetWindowProperty (display, window, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type, &format, &count, &remaining, &data) == Success
            && data != nullptr)
        {
            if ((type == utf8 || type == XA_STRING) && format == 8)
                title = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), static_cast<int> (count));

            XFree (data);
        }

        return title;
    }

    Window find (const juce::String& title) const
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        Window found = 0;

        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
            return 0;

        for (unsigned int i = 0; i < count && found == 0; ++i)
        {
            XWindowAttributes attributes {};

            if (XGetWindowAttributes (display, children[i], &attributes) != 0
                && attributes.map_state == IsViewable && getTitle (children[i]) == title)
                found = children[i];
        }

        if (children != nullptr)
            XFree (children);

        return found;
    }
};

static int ignoreXErrors (Display*, XErrorEvent*)
{
    // The application's windows come and go while the test looks at them.
    return 0;
}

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
        if (const auto window = pimpl->find (title))
            return window;

        if (juce::Time::getMillisecondCounter() >= deadline)
            return 0;

        juce::Thread::sleep (50);
    }
}

juce::Rectangle<int> XDisplayProbe::getBounds (unsigned long window) const
{
    XWindowAttributes attributes {};

    if (XGetWindowAttributes (pimpl->display, window, &attributes) == 0)
        return {};

    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates (pimpl->display, window, DefaultRootWindow (pimpl->display), 0, 0, &x, &y, &child);
    return { x, y, attributes.width, attributes.height };
}

void XDisplayProbe::move (unsigned long window, juce::Point<int> topLeft) const
{
    XMoveWindow (pimpl->display, window, topLeft.x, topLeft.y);
    XSync (pimpl->display, False);
}
