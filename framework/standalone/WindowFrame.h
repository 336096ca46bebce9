#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace zt
{

/** The frame a window manager puts around a desktop window, also before it
    has framed it: what the fit of a window's size and the clamp of its place
    must count, so that the whole frame is on the screen from the start.

    JUCE learns a window's frame only once the window manager has framed the
    mapped window; until then, the window manager is asked what it will put
    around a window of the same kind, and without an answer the last frame seen in this
    process stands in, or a default as large as the common ones. A display
    without a window manager puts no frame around anything. Message thread
    only.
*/
class WindowFrame
{
public:
    /** The frame expected around the desktop window; none when the window
        is not on the desktop. */
    static juce::BorderSize<int> expectedFor (const juce::Component& window);

    /** The frame JUCE knows of the window: what it subtracts from the
        position it is given to place the native window; none until the
        window manager has reported it. */
    static juce::BorderSize<int> knownBy (const juce::Component& window);

    /** The window as the display server has it, which may differ from what
        JUCE last heard. */
    struct OnScreen
    {
        juce::Point<int> content;
        /** Shown in a window manager's frame. */
        bool framed = false;
    };

    /** Nothing off the desktop. */
    static std::optional<OnScreen> findOnScreen (const juce::Component& window);

    /** Whether the display server shows the window framed where JUCE knows
        it, with the frame JUCE knows: what a resize must wait for, as JUCE
        sends a new size with the place it knows. */
    static bool isFramedAsKnown (const juce::Component& window);

    /** What stands in when the window manager gives no answer and no frame
        has been seen yet: a 32-pixel title bar, 4 pixels elsewhere. */
    static juce::BorderSize<int> getDefault() noexcept { return { 32, 4, 4, 4 }; }
};

} // namespace zt
