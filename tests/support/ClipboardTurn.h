#pragma once

#include <juce_core/juce_core.h>

namespace qs::test
{
/** Holds the system clipboard of this X display for a test's lifetime.

    ctest runs test processes side by side on one Xvfb server, and they all
    share its clipboard: a test that reads what it copied takes its turn
    first. The lock is named after the display, so other displays run freely.
*/
class ClipboardTurn
{
public:
    ClipboardTurn() { lock.enter (-1); }
    ~ClipboardTurn() { lock.exit(); }

    ClipboardTurn (const ClipboardTurn&) = delete;
    ClipboardTurn& operator= (const ClipboardTurn&) = delete;

private:
    juce::InterProcessLock lock { "qs_test_clipboard" + juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).removeCharacters (":.") };
};
} // namespace qs::test
