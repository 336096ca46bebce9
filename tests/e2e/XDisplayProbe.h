#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <memory>

/** What a test needs from an X display: find a top-level window by its
    title, read its position and move it as a window manager would, read
    its pixels, and move and press the pointer as a user would (through the
    XTEST extension, so the events reach the application as real ones).
*/
class XDisplayProbe
{
public:
    /** Null when the display cannot be opened. */
    static std::unique_ptr<XDisplayProbe> open (const juce::String& displayName);
    ~XDisplayProbe();

    XDisplayProbe (const XDisplayProbe&) = delete;
    XDisplayProbe& operator= (const XDisplayProbe&) = delete;

    /** The id of a mapped top-level window with this title, 0 until one appears. */
    unsigned long findWindow (const juce::String& title, int timeoutMs) const;

    /** The window's bounds in root coordinates; empty when it has gone. */
    juce::Rectangle<int> getBounds (unsigned long window) const;

    void move (unsigned long window, juce::Point<int> topLeft) const;

    /** The window's pixels as they are on the screen; invalid when it has gone. */
    juce::Image capture (unsigned long window) const;

    /** Pointer moves and presses of the left button, in root coordinates. */
    void movePointer (juce::Point<int> screenPosition) const;
    void click (juce::Point<int> screenPosition) const;
    void drag (juce::Point<int> from, juce::Point<int> to, int steps) const;

private:
    struct Pimpl;
    explicit XDisplayProbe (std::unique_ptr<Pimpl>);
    std::unique_ptr<Pimpl> pimpl;
};
