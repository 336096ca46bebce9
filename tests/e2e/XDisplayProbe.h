#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <memory>

/** What a test needs from an X display: find top-level windows by their
    title, read their position and stacking, move them as a window manager
    would, and put a window of its own over them.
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

    /** Every mapped top-level window with this title, at this moment. */
    juce::Array<unsigned long> findWindows (const juce::String& title) const;

    /** Maps a plain window of the test's own over the given one; gone with the probe. */
    unsigned long cover (unsigned long window) const;

    void removeCovers() const;

    /** Whether upper lies above lower in the stack of top-level windows. */
    bool isAbove (unsigned long upper, unsigned long lower) const;

    /** The window's bounds in root coordinates; empty when it has gone. */
    juce::Rectangle<int> getBounds (unsigned long window) const;

    void move (unsigned long window, juce::Point<int> topLeft) const;

private:
    struct Pimpl;
    explicit XDisplayProbe (std::unique_ptr<Pimpl>);
    std::unique_ptr<Pimpl> pimpl;
};
