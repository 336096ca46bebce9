#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** Keeps X events from waiting unseen in Xlib's queue.

    JUCE reads its X connection when the connection's socket has data. A
    round trip made on the message thread outside that reading (a repaint
    checking its shared-memory completions, a pointer query) can move events
    from the socket into Xlib's queue after JUCE's last look, and then
    nothing wakes JUCE for them: a click, or a close request from the window
    manager, waited until the pointer next moved. A short timer looks at the
    queue and, when events wait there, sends the window a message of its
    own, whose arrival makes JUCE read the whole queue.

    Message thread only; does nothing without an X display.
*/
class XEventQueueWatch : private juce::Timer
{
public:
    explicit XEventQueueWatch (juce::Component& windowToWake);
    ~XEventQueueWatch() override;

    /** Looks at the queue now; true when events waited and the window was woken. */
    bool wakeIfEventsWait();

private:
    void timerCallback() override;

    juce::Component& window;

    JUCE_DECLARE_NON_COPYABLE (XEventQueueWatch)
};

} // namespace zt
