#pragma once

#include <juce_core/juce_core.h>

namespace qs::test
{
/** Holds one thing of this X display that test processes share for a test's
    lifetime.

    ctest runs test processes side by side on one Xvfb server, and they all
    share its clipboard and its keyboard focus: a test that reads what it
    copied, or types into a window without clicking it, takes its turn first.
    The lock is named after the display, so other displays run freely.
*/
class DisplayTurn
{
public:
    explicit DisplayTurn (const juce::String& what)
        : lock ("qs_test_" + what + juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).removeCharacters (":."))
    {
        lock.enter (-1);
    }

    ~DisplayTurn() { lock.exit(); }

    DisplayTurn (const DisplayTurn&) = delete;
    DisplayTurn& operator= (const DisplayTurn&) = delete;

private:
    juce::InterProcessLock lock;
};

/** The system clipboard of this display. */
class ClipboardTurn : public DisplayTurn
{
public:
    ClipboardTurn() : DisplayTurn ("clipboard") {}
};

/** The keyboard focus of this display. */
class FocusTurn : public DisplayTurn
{
public:
    FocusTurn() : DisplayTurn ("focus") {}
};
} // namespace qs::test
