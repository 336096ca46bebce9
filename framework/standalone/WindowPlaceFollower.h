#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zt
{

/** Keeps JUCE's idea of a desktop window's place true to the display
    server's around the moments a window manager moves the frame by itself.

    JUCE learns a new place from the events of a move, and asks the display
    server where the window is at the time it handles them: a window manager
    that frames the window, or animates its return from the task bar, may
    still be moving it then and tell nothing at the end. JUCE keeps the place
    it read, stores it at the quit and puts the window back there when it
    next paints after a pause (as it does after a while minimised). The
    follower watches the display server instead until the window shows framed,
    and has JUCE read the place again while it differs from the one shown.
    Message thread only.
*/
class WindowPlaceFollower : private juce::Timer
{
public:
    /** The content's place on the screen and the frame JUCE knows. */
    using FramedCallback = std::function<void (juce::Point<int> content, juce::BorderSize<int> frame)>;

    explicit WindowPlaceFollower (juce::Component& window);
    ~WindowPlaceFollower() override;

    /** Watches the window just placed at the start until the display server
        shows it framed and JUCE knows the frame, then calls back once. */
    void followFraming (FramedCallback onFramed);

    /** Watches for a while (also after the framing) and has JUCE read the
        window's place again whenever it differs from the one shown; nothing
        new while the framing is followed. */
    void followShownPlace();

    /** Makes the place the display server shows the window's place for JUCE
        at once, by asking the window manager for it: what a place is mended
        from. */
    static void takePlaceShown (juce::Component& window, juce::Point<int> content);

    /** Has JUCE read the window's place from the display server again, as it
        does when the window manager tells of a move; nothing is moved. */
    static void askToReadPlace (juce::Component& window);

private:
    void timerCallback() override;
    void follow (int checks);

    juce::Component& window;
    FramedCallback framedCallback;
    int checksLeft = 0;
    int stillReads = 0;
    int agreeingReads = 0;
    juce::Point<int> lastContent;

    static constexpr int checkIntervalMs = 20;
    static constexpr int framingChecks = 250;
    static constexpr int followingChecks = 150;
    // JUCE and the display server agreeing for 400 ms: the window manager is done.
    static constexpr int readsInAgreement = 20;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowPlaceFollower)
};

} // namespace zt
