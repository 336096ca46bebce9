#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <optional>

/** What a test needs from an X display: find top-level windows by their
    title, read their position and stacking, move them as a window manager
    would, put a window of its own over them, read their pixels, and move and
    press the pointer as a user would (through the XTEST extension, so the
    events reach the application as real ones).
*/
class XDisplayProbe
{
public:
    /** Null when the display cannot be opened. */
    static std::unique_ptr<XDisplayProbe> open (const juce::String& displayName);
    ~XDisplayProbe();

    XDisplayProbe (const XDisplayProbe&) = delete;
    XDisplayProbe& operator= (const XDisplayProbe&) = delete;

    /** The id of a mapped top-level window with this title (a window
        manager's frame is looked into), 0 until one appears. */
    unsigned long findWindow (const juce::String& title, int timeoutMs) const;

    /** Every mapped top-level window with this title, at this moment. */
    juce::Array<unsigned long> findWindows (const juce::String& title) const;

    /** Maps a plain window of the test's own over the given one; gone with the probe. */
    unsigned long cover (unsigned long window) const;

    void removeCovers() const;

    /** Whether upper lies above lower in the stack of top-level windows. */
    bool isAbove (unsigned long upper, unsigned long lower) const;

    /** The window's bounds in root coordinates; empty when it has gone. */
    juce::Rectangle<int> getBounds (unsigned long window) const;

    /** Moves the window; with a window manager, asks it to put the frame there. */
    void move (unsigned long window, juce::Point<int> topLeft) const;

    /** Asks the window to close, as its title bar's close button does. */
    void requestClose (unsigned long window) const;

    /** Whether a window manager runs on the display (within the time). */
    bool waitForWindowManager (int timeoutMs) const;

    /** The window's pixels as they are on the screen; invalid when it has gone. */
    juce::Image capture (unsigned long window) const;

    /** Pointer moves and presses of the left button, in root coordinates. */
    void movePointer (juce::Point<int> screenPosition) const;
    void click (juce::Point<int> screenPosition) const;
    void drag (juce::Point<int> from, juce::Point<int> to, int steps) const;

    /** The frame a window manager has put around the window (_NET_FRAME_EXTENTS:
        top, left, bottom, right); nothing until it has. */
    std::optional<juce::BorderSize<int>> getFrameExtents (unsigned long window) const;

    /** Whether the window is mapped and viewable. */
    bool isViewable (unsigned long window) const;

    /** Asks the window manager to minimise the window, as its title bar's button does. */
    void minimise (unsigned long window) const;

    /** Presses and releases a key, named as X names its keysym ("Up",
        "Return", "Escape"); it goes to the window that has the focus. */
    void pressKey (const juce::String& keysymName) const;

private:
    struct Pimpl;
    explicit XDisplayProbe (std::unique_ptr<Pimpl>);
    std::unique_ptr<Pimpl> pimpl;
};
