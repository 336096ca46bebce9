// Entry point of every test program: JUCE's message manager is up for the
// whole run, so framework tests can use timers, async calls and components
// without a display.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    // JUCE installs its forgiving X error handler only when no application
    // object is expected; without it a window opened under Xvfb dies on the
    // first X error.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
