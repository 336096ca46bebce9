#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>
#include <functional>
#include <vector>

namespace zt
{

/** The standalone window's own messages (a lost device, files that cannot be
    written, what the start found), shown one at a time over the window's
    content: each waits until no other modal box is up, the editor's start-up
    messages and the others of these among them, so that none covers another
    and each is read in turn.

    A message has a key: showing one under a key that is waiting or up takes
    the place of the earlier one, and withdraw takes it back (a device that
    came back). Message thread only.
*/
class WindowMessages : private juce::Timer
{
public:
    explicit WindowMessages (juce::ResizableWindow& windowToShowOver);

    /** Closes what is up and drops what waits. */
    ~WindowMessages() override;

    /** Shows the message once no other modal box is up; onDismissed runs when
        the user closes it (not when it is withdrawn). */
    void show (const juce::String& key, const juce::String& title, const juce::String& text,
               std::function<void()> onDismissed = {});

    /** Shows the message at once, over whatever is up. */
    void showNow (const juce::String& key, const juce::String& title, const juce::String& text,
                  std::function<void()> onDismissed = {});

    /** Takes back the message, up or waiting; no callback runs. */
    void withdraw (const juce::String& key);
    void withdrawAll();

    bool isUp (const juce::String& key) const;
    bool isWaiting (const juce::String& key) const;

    /** The box of the message that is up, or null. */
    juce::AlertWindow* getAlert (const juce::String& key) const;

    /** The text of the message that is up; empty when none is. */
    juce::String getText (const juce::String& key) const;

    /** How often waiting messages look for a free screen. */
    static constexpr int waitIntervalMs = 100;

private:
    struct Message
    {
        juce::String key, title, text;
        std::function<void()> onDismissed;
    };

    struct Shown
    {
        juce::String key, text;
        juce::Component::SafePointer<juce::AlertWindow> alert;
    };

    void timerCallback() override;
    void open (Message message);

    juce::ResizableWindow& window;
    std::deque<Message> waiting;
    std::vector<Shown> shown;

    JUCE_DECLARE_WEAK_REFERENCEABLE (WindowMessages)
    JUCE_DECLARE_NON_COPYABLE (WindowMessages)
};

} // namespace zt
