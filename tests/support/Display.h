#pragma once

// Tests that open windows or alert boxes, use the system clipboard or drag a
// slider across the screen need a windowing system: without one JUCE finds no
// display, and its windows and their layout crash. Such a test skips, saying
// how to run it.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace qs::test
{
/** True when the windowing system shows at least one display. */
inline bool hasDisplay()
{
    return ! juce::Desktop::getInstance().getDisplays().displays.isEmpty();
}

inline constexpr const char* displayNeeded =
    "needs a display: run the tests under xvfb-run -a -s \"-screen 0 1280x800x24\" ctest (or ./scripts/test)";
} // namespace qs::test

/** Ends the test as skipped, with the message above, when there is no display. */
#define QS_REQUIRE_DISPLAY() \
    if (qs::test::hasDisplay()) {} \
    else GTEST_SKIP() << qs::test::displayNeeded
