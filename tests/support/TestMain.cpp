// Entry point of every test program: JUCE's message manager is up for the
// whole run, so framework tests can use timers, async calls and components
// without a display.
#include "tests/support/ProgramParts.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    // JUCE reads an unset DISPLAY as ":0", where another test's short-lived
    // server (the end-to-end test starts its own) may be listening for a
    // moment: a run without a display must find none, so that the tests that
    // need one skip instead of losing it midway.
    if (const auto* display = std::getenv ("DISPLAY"); display == nullptr || *display == 0)
        setenv ("DISPLAY", "none", 1);

    // JUCE installs its forgiving X error handler only when no application
    // object is expected; without it a window opened under Xvfb dies on the
    // first X error.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    qs::test::installProgramParts();

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
