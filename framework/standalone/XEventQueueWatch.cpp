// JUCE's own X declarations (its display and lock), with Xlib's.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "framework/standalone/XEventQueueWatch.h"

namespace zt
{

namespace
{
    constexpr int lookIntervalMs = 50;
}

XEventQueueWatch::XEventQueueWatch (juce::Component& windowToWake)
    : window (windowToWake)
{
    startTimer (lookIntervalMs);
}

XEventQueueWatch::~XEventQueueWatch()
{
    stopTimer();
}

void XEventQueueWatch::timerCallback()
{
    wakeIfEventsWait();
}

bool XEventQueueWatch::wakeIfEventsWait()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = system != nullptr ? system->getDisplay() : nullptr;
    auto* handle = window.getWindowHandle();

    if (display == nullptr || handle == nullptr)
        return false;

    const juce::XWindowSystemUtilities::ScopedXLock lock;

    // Only what Xlib already holds: this looks at no socket.
    if (XEventsQueued (display, QueuedAlready) == 0)
        return false;

    // A client message JUCE does not know: it passes it over, but reads
    // everything queued before it on the way.
    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = reinterpret_cast<::Window> (handle);
    wake.xclient.message_type = XInternAtom (display, "_QS_WAKE", False);
    wake.xclient.format = 32;
    XSendEvent (display, wake.xclient.window, False, NoEventMask, &wake);
    XFlush (display);
    return true;
}

} // namespace zt
