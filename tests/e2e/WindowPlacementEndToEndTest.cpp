// Where the window opens on a desktop with a window manager: the whole frame,
// title bar included, on the screen from the first moment, at the largest
// zoom that fits, on a small screen and on a common one; and a second start
// that brings the first copy forward where it was.
#include "tests/e2e/StandaloneEndToEnd.h"

#include <cmath>
#include <optional>

using namespace qs::e2e;

namespace
{
/** The editor's size at 100 %. */
constexpr int editorWidth = 930;
constexpr int editorHeight = 581;

struct PlacementCase
{
    const char* what;
    std::optional<juce::Point<int>> storedPlace;
    int storedZoom;
    int shownZoom;
};

class WindowPlacementEndToEnd : public StandaloneEndToEnd
{
protected:
    /** Starts the program with this place and zoom kept from a previous run,
        and checks the window once the window manager has framed it. */
    void expectWholeFrameOnScreen (const PlacementCase& c, int run)
    {
        SCOPED_TRACE (c.what);
        ASSERT_NO_FATAL_FAILURE (prepareSettings ({}));
        {
            juce::PropertiesFile settings (settingsFile, settingsOptions());
            settings.removeValue ("windowX");
            settings.removeValue ("windowY");

            if (c.storedPlace)
            {
                settings.setValue ("windowX", c.storedPlace->x);
                settings.setValue ("windowY", c.storedPlace->y);
            }

            ASSERT_TRUE (settings.save());
            juce::PropertiesFile preferences (userFolder.getChildFile ("preferences.xml"), settingsOptions());
            preferences.setValue ("userScalePercent", juce::String (c.storedZoom));
            ASSERT_TRUE (preferences.save());
        }

        ASSERT_NO_FATAL_FAILURE (startApplication (run, false));
        ASSERT_TRUE (waitUntil ([&] { return probe->getFrameExtents (window).has_value(); }, 10000)) << "never framed";

        const auto frame = *probe->getFrameExtents (window);
        const auto screen = screenArea();
        const auto outer = [&] { return frame.addedTo (probe->getBounds (window)); };

        // The window manager may still be settling the frame it just drew.
        EXPECT_TRUE (waitUntil ([&] { return screen.contains (outer()); }, 5000))
            << "frame " << outer().toString() << " on a screen of " << screen.toString();

        const auto content = probe->getBounds (window);
        EXPECT_NEAR (content.getWidth(), editorWidth * c.shownZoom / 100.0, 1.0) << content.toString();
        EXPECT_NEAR (content.getHeight(), editorHeight * c.shownZoom / 100.0, 1.0) << content.toString();

        if (c.storedPlace && screen.contains (outer().withPosition (*c.storedPlace)))
        {
            EXPECT_TRUE (waitUntil ([&] { return outer().getPosition() == *c.storedPlace; }, stepTimeoutMs))
                << "a place that fits is not kept as it was: " << outer().toString();
        }

        if (! c.storedPlace)
        {
            EXPECT_LE (std::abs (outer().getCentreX() - screen.getCentreX()), 1) << outer().toString();
            EXPECT_LE (std::abs (outer().getCentreY() - screen.getCentreY()), 1) << outer().toString();
        }

        ASSERT_NO_FATAL_FAILURE (quitApplication());
    }

    juce::Rectangle<int> screenArea() const
    {
        const auto size = juce::StringArray::fromTokens (screenSize, "x", {});
        return { 0, 0, size[0].getIntValue(), size[1].getIntValue() };
    }
};

class WindowPlacementOnASmallScreen : public WindowPlacementEndToEnd
{
protected:
    WindowPlacementOnASmallScreen() { screenSize = "1024x600"; }
};
} // namespace

// 1280 x 800 with openbox's frame (1, 1, 20, 1): a window left hanging below
// the screen, or at a zoom the screen cannot hold, comes back whole.
TEST_F (WindowPlacementEndToEnd, OnACommonScreenTheWholeFrameOpensOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE (startWindowManager());

    const PlacementCase cases[] = {
        { "left hanging below the bottom edge", juce::Point<int> (300, 500), 100, 100 },
        { "left past the right edge at 200 %", juce::Point<int> (1000, 100), 200, 125 },
        { "left above and left of the screen at 200 %", juce::Point<int> (-40, -15), 200, 125 },
        { "a place that fits", juce::Point<int> (100, 50), 100, 100 },
    };

    for (size_t i = 0; i < std::size (cases); ++i)
        ASSERT_NO_FATAL_FAILURE (expectWholeFrameOnScreen (cases[i], static_cast<int> (i) + 1));
}

// 1024 x 600: the framed editor at 100 % is 932 x 602, so every zoom from
// 100 % up shows at 75 %, wherever the window was left.
TEST_F (WindowPlacementOnASmallScreen, TheWholeFrameOpensOnTheScreenAtAZoomThatFits)
{
    ASSERT_NO_FATAL_FAILURE (startWindowManager());

    const PlacementCase cases[] = {
        { "a place near the top left at 100 %", juce::Point<int> (100, 50), 100, 75 },
        { "a place near the bottom right at 200 %", juce::Point<int> (500, 400), 200, 75 },
        { "no place kept: centred", std::nullopt, 100, 75 },
    };

    for (size_t i = 0; i < std::size (cases); ++i)
        ASSERT_NO_FATAL_FAILURE (expectWholeFrameOnScreen (cases[i], static_cast<int> (i) + 1));
}

// Minimised, then started again: the first copy comes back to the front
// where it was, and that place is what it keeps.
TEST_F (WindowPlacementEndToEnd, ASecondStartRaisesTheMinimisedWindowWhereItWas)
{
    ASSERT_NO_FATAL_FAILURE (startWindowManager());
    ASSERT_NO_FATAL_FAILURE (prepareSettings ({}));
    {
        juce::PropertiesFile settings (settingsFile, settingsOptions());
        settings.setValue ("windowX", 100);
        settings.setValue ("windowY", 50);
        ASSERT_TRUE (settings.save());
    }

    ASSERT_NO_FATAL_FAILURE (startApplication (1, false));
    ASSERT_TRUE (waitUntil ([&] { return probe->getFrameExtents (window).has_value(); }, 10000)) << "never framed";
    const auto frame = *probe->getFrameExtents (window);
    ASSERT_TRUE (waitUntil ([&] { return frame.addedTo (probe->getBounds (window)).getPosition() == juce::Point<int> (100, 50); }, stepTimeoutMs))
        << "the frame is not at its kept place but at " << frame.addedTo (probe->getBounds (window)).toString();
    const auto placed = probe->getBounds (window);

    // Minimised as a user would, once the program has settled: its first
    // look at the settings writes what the prepared file lacks.
    ASSERT_TRUE (waitUntil ([&] { return juce::PropertiesFile (settingsFile, settingsOptions()).containsKey ("filterState"); }, 10000))
        << "the settings were never written";
    probe->minimise (window);
    ASSERT_TRUE (waitUntil ([&] { return ! probe->isViewable (window); }, 5000)) << "not minimised";
    // Left there a while: JUCE drops its picture of a window that has not
    // painted for three seconds, and at the next paint places the window
    // again where it believes it is.
    juce::Thread::sleep (4000);

    ScopedProcess second (juce::StringArray { QS_APP_PATH }, applicationEnvironment(), scratch.getChildFile ("application-second.log"));
    ASSERT_TRUE (second.waitForExit (15000)) << "the second copy kept running";
    EXPECT_TRUE (second.readLog().contains ("already running")) << second.readLog();
    ASSERT_TRUE (waitUntil ([&] { return probe->isViewable (window); }, 5000)) << "not brought back";

    // openbox animates the return: the window passes other places first.
    EXPECT_TRUE (waitUntil ([&] { return probe->getBounds (window) == placed; }, 5000))
        << "moved from " << placed.toString() << " to " << probe->getBounds (window).toString();

    ASSERT_NO_FATAL_FAILURE (quitApplication());
    juce::Point<int> saved;
    readSavedState (saved);
    EXPECT_EQ (saved, juce::Point<int> (100, 50));
}

// The audio settings over the editor while the server changes its buffer
// size, closed by the title bar's button: nothing of the dialog stays on the
// editor, although the pointer does not move after the close.
TEST_F (WindowPlacementEndToEnd, TheAudioSettingsLeaveNothingPaintedWhenTheyClose)
{
    constexpr auto dialogTitle = "Audio Settings";
    // "Audio settings" is the burger menu's item under "Preferences".
    const juce::Point<int> audioSettingsItem { preferencesItem.x, preferencesItem.y + 24 };

    ASSERT_NO_FATAL_FAILURE (startWindowManager());
    ASSERT_NO_FATAL_FAILURE (prepareSettings ({}));
    ASSERT_NO_FATAL_FAILURE (startApplication (1, false));
    const auto before = captureWindow();
    ASSERT_TRUE (before.isValid());

    ASSERT_NO_FATAL_FAILURE (chooseBurgerMenuItem (audioSettingsItem));
    const auto dialog = probe->findWindow (dialogTitle, stepTimeoutMs);
    ASSERT_NE (dialog, 0UL) << "the audio settings did not open";
    const auto dialogArea = probe->getFrameExtents (dialog).value_or (juce::BorderSize<int>())
                                .addedTo (probe->getBounds (dialog))
                                .translated (-probe->getBounds (window).getX(), -probe->getBounds (window).getY())
                                .getIntersection (before.getBounds());
    ASSERT_FALSE (dialogArea.isEmpty());

    ScopedProcess bufsize (juce::StringArray { "/usr/bin/jack_bufsize", juce::String (jackBlockSize / 2) },
                           juce::StringArray { "JACK_DEFAULT_SERVER=" + serverName }, scratch.getChildFile ("jack_bufsize.log"));
    ASSERT_TRUE (bufsize.waitForExit (10000));
    ASSERT_EQ (bufsize.getExitCode(), 0) << bufsize.readLog();

    // openbox's close button sits at the right end of the 20-pixel title bar.
    const auto dialogBounds = probe->getBounds (dialog);
    probe->click ({ dialogBounds.getRight() - 8, dialogBounds.getY() - 10 });
    ASSERT_TRUE (waitUntil ([&] { return probe->findWindows (dialogTitle).isEmpty(); }, 5000)) << "the dialog did not close";

    const auto underDialog = [&] { return probe->capture (window).getClippedImage (dialogArea); };
    const auto reference = before.getClippedImage (dialogArea);
    EXPECT_TRUE (waitUntil ([&] { return ScreenshotComparison (underDialog(), reference).matches(); }, 3000))
        << ScreenshotComparison (underDialog(), reference).describe();

    ASSERT_NO_FATAL_FAILURE (quitApplication());
}
