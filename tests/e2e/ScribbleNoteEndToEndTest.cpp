// Scribble notes that come from the saved state rather than from the keyboard.
#include "tests/e2e/StandaloneEndToEnd.h"

using namespace qs::e2e;

namespace
{
/** Where the test sticks its note, in window coordinates: over the band
    curves, where the note of 4,000,000 characters crashed. */
const juce::Point<int> noteCentre { 640, 420 };
const juce::Rectangle<int> noteArea { 540, 405, 200, 30 };

bool isPlatePainted (const juce::Image& shot)
{
    return shot.isValid() && shot.getPixelAt (barePlate.x, barePlate.y).getBrightness() > 0.5f;
}

int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++count;

    return count;
}
} // namespace

// A saved state whose note holds 4,000,000 characters crashed the first
// paint at every start. It starts, shows the note cut as a typed text would
// be, and saves the cut text.
TEST_F (StandaloneEndToEnd, AHugeNoteInTheSavedStateIsCutAndTheProgramStarts)
{
    ASSERT_NO_FATAL_FAILURE (prepareSettings ({}));
    ASSERT_NO_FATAL_FAILURE (startApplication (1, false));

    juce::Image withoutNote;
    ASSERT_TRUE (waitUntil ([&] { withoutNote = captureWindow(); return isPlatePainted (withoutNote); }, 20000))
        << "the editor was never painted";
    ASSERT_NO_FATAL_FAILURE (quitApplication());

    juce::Point<int> saved;
    auto state = readSavedState (saved);
    ASSERT_NE (state, nullptr);
    auto* notes = state->getChildByName ("scribbles");
    ASSERT_NE (notes, nullptr);
    auto* note = notes->createNewChildElement ("scribble");
    note->setAttribute ("id", 1);
    note->setAttribute ("text", juce::String::repeatedString ("B", 4000000));
    note->setAttribute ("x", noteCentre.x);
    note->setAttribute ("y", noteCentre.y);
    note->setAttribute ("height", 29.5);
    ASSERT_NO_FATAL_FAILURE (prepareSettings (encodeState (*state)));

    ASSERT_NO_FATAL_FAILURE (startApplication (2, false));

    // The note is drawn, and the program is still there after drawing it.
    juce::Image withNote;
    const auto drawn = waitUntil ([&]
    {
        withNote = captureWindow();
        return ! application->isRunning() || (isPlatePainted (withNote) && differingPixels (withNote, withoutNote, noteArea) > 500);
    }, 20000);
    ASSERT_TRUE (application->isRunning()) << "the program died drawing the note\n" << application->readLog();
    ASSERT_TRUE (drawn) << "the note was never drawn";

    ASSERT_NO_FATAL_FAILURE (quitApplication());

    auto after = readSavedState (saved);
    ASSERT_NE (after, nullptr);
    const auto* kept = after->getChildByName ("scribbles") != nullptr ? after->getChildByName ("scribbles")->getChildByName ("scribble") : nullptr;
    ASSERT_NE (kept, nullptr);
    const auto text = kept->getStringAttribute ("text");
    EXPECT_EQ (text.length(), 32) << "the note keeps what a typed one could hold";
    EXPECT_TRUE (text.containsOnly ("B"));
    EXPECT_EQ (kept->getIntAttribute ("x"), noteCentre.x);
    EXPECT_EQ (kept->getDoubleAttribute ("height"), 29.5);
}
