#include "framework/standalone/WindowRaiser.h"

#include <juce_gui_basics/juce_gui_basics.h>

// After JUCE: Xlib defines macros (None, Bool, Status) that JUCE's names must not meet.
#include <X11/Xlib.h>

namespace zt
{

void WindowRaiser::raise (juce::Component& window)
{
    window.toFront (true);

    auto* handle = window.getWindowHandle();

    if (handle == nullptr)
        return;

    // A connection of its own: JUCE keeps its display to itself.
    if (auto* display = XOpenDisplay (nullptr))
    {
        XRaiseWindow (display, reinterpret_cast<::Window> (handle));
        XCloseDisplay (display);
    }
}

} // namespace zt
