// Drives the built application as a user would: its own X display and JACK
// server, a user folder and a runtime folder of its own, a signal through its
// JACK ports, SIGINT, SIGTERM or SIGHUP to quit. The output is compared with
// the engine run offline on the same signal.
#include "tests/e2e/StandaloneEndToEnd.h"

using namespace qs::e2e;

TEST_F (StandaloneEndToEnd, ProcessesBothModelsAndKeepsItsSettingsBetweenRuns)
{
    // First start on the defaults: the "361" model.
    ASSERT_NO_FATAL_FAILURE (prepareSettings ({}));
    ASSERT_NO_FATAL_FAILURE (startApplication (1));

    {
        // A second start of the same user is refused and brings the running
        // copy's window to the front, from under another window.
        const auto cover = probe->cover (window);
        ASSERT_TRUE (probe->isAbove (cover, window));

        ScopedProcess second (juce::StringArray { QS_APP_PATH }, applicationEnvironment(),
                              scratch.getChildFile ("application-second.log"));
        ASSERT_TRUE (second.waitForExit (stepTimeoutMs)) << "the second instance kept running";
        EXPECT_EQ (second.getExitCode(), 0);
        EXPECT_TRUE (second.readLog().contains ("already running")) << second.readLog();
        EXPECT_TRUE (application->isRunning());
        EXPECT_TRUE (waitUntil ([&] { return probe->isAbove (window, cover); }, stepTimeoutMs)) << "the window was not brought to the front";
        probe->removeCovers();
    }

    ASSERT_NO_FATAL_FAILURE (checkProcessing (0));
    ASSERT_NO_FATAL_FAILURE (takeScreenshot());

    // The program hears of the move through its event loop and writes the
    // place; the place saved at the quit then proves the save.
    const juce::Point<int> movedTo (37, 53);
    probe->move (window, movedTo);
    ASSERT_TRUE (waitUntil ([&] { return probe->getBounds (window).getPosition() == movedTo; }, stepTimeoutMs));
    ASSERT_TRUE (waitUntil ([&] { return readStoredPlace() == movedTo; }, stepTimeoutMs)) << "the program never stored the moved place";
    ASSERT_NO_FATAL_FAILURE (quitApplication());

    juce::Point<int> saved;
    auto firstState = readSavedState (saved);
    EXPECT_EQ (saved, movedTo);
    ASSERT_NE (firstState, nullptr);

    const std::map<juce::String, double> defaults { { "power", 1.0 }, { "model", 0.0 }, { "dry", 100.0 }, { "wet", 50.0 },
                                                    { "vocal_mod", 0.0 }, { "compression", 40.0 }, { "level", 0.0 } };
    EXPECT_EQ (readParameters (*firstState), defaults);

    // Second start with a state that selects the "180" model.
    auto* model = findParameter (*firstState, "model");
    ASSERT_NE (model, nullptr);
    model->setAttribute ("user_value", 1.0);
    const auto given = readParameters (*firstState);
    ASSERT_NO_FATAL_FAILURE (prepareSettings (encodeState (*firstState)));

    ASSERT_NO_FATAL_FAILURE (startApplication (2));
    EXPECT_EQ (probe->getBounds (window).getPosition(), movedTo);
    ASSERT_NO_FATAL_FAILURE (checkProcessing (1));
    ASSERT_NO_FATAL_FAILURE (quitApplication (SIGTERM));

    auto secondState = readSavedState (saved);
    ASSERT_NE (secondState, nullptr);
    EXPECT_EQ (readParameters (*secondState), given) << "SIGTERM saves the session";

    // A closed terminal: the window's new place and the session are saved too.
    ASSERT_NO_FATAL_FAILURE (startApplication (3, false));
    // Moved once the program has placed its window where it was left.
    ASSERT_TRUE (waitUntil ([&] { return probe->getBounds (window).getPosition() == movedTo; }, stepTimeoutMs))
        << "the window opened at " << probe->getBounds (window).toString();
    const juce::Point<int> movedAgain (90, 70);
    probe->move (window, movedAgain);
    ASSERT_TRUE (waitUntil ([&] { return probe->getBounds (window).getPosition() == movedAgain; }, stepTimeoutMs));
    ASSERT_TRUE (waitUntil ([&] { return readStoredPlace() == movedAgain; }, stepTimeoutMs)) << "the program never stored the moved place";
    ASSERT_NO_FATAL_FAILURE (quitApplication (SIGHUP));

    auto thirdState = readSavedState (saved);
    EXPECT_EQ (saved, movedAgain);
    ASSERT_NE (thirdState, nullptr);
    EXPECT_EQ (readParameters (*thirdState), given) << "SIGHUP saves the session";
}

TEST_F (StandaloneEndToEnd, AnotherUsersCopyRunsBesideTheFirstAndKeepsItsDamagedFiles)
{
    ASSERT_NO_FATAL_FAILURE (prepareSettings ({}));
    ASSERT_NO_FATAL_FAILURE (startApplication (1, false));

    // Another user has other data and runtime folders; this one has no sound
    // device at all, a damaged preset database and settings file, and the
    // program still shows its window.
    const auto otherData = scratch.getChildFile ("other-data");
    const auto otherRuntime = scratch.getChildFile ("other-runtime");
    const auto otherFolder = otherData.getChildFile (zt::identity::dataSubfolder);
    ASSERT_TRUE (otherRuntime.createDirectory().wasOk());
    ASSERT_TRUE (otherFolder.createDirectory().wasOk());
    ASSERT_TRUE (otherFolder.getChildFile ("presets.db").replaceWithText ("SQLite format 3 and then nothing"));
    ASSERT_TRUE (otherFolder.getChildFile ("standalone.xml").replaceWithText ("<PROPERTIES><VALUE name="));

    ScopedProcess other (juce::StringArray { QS_APP_PATH }, environmentOf (otherData, otherRuntime, "qs-e2e-no-server"),
                         scratch.getChildFile ("application-other.log"));

    ASSERT_TRUE (waitUntil ([&] { return probe->findWindows (applicationTitle).size() == 2 || ! other.isRunning(); }, startTimeoutMs))
        << other.readLog();
    EXPECT_EQ (probe->findWindows (applicationTitle).size(), 2) << other.readLog();
    EXPECT_TRUE (application->isRunning());

    ASSERT_TRUE (other.sendSignal (SIGTERM));
    ASSERT_TRUE (other.waitForExit (quitTimeoutMs)) << other.readLog();
    EXPECT_EQ (other.getExitCode(), 0) << other.readLog();
    // Both damaged files were kept; sound ones took their places.
    const auto keptDatabase = otherFolder.findChildFiles (juce::File::findFiles, false, "presets-damaged-*.db");
    const auto keptSettings = otherFolder.findChildFiles (juce::File::findFiles, false, "standalone-rejected-*.xml");
    ASSERT_EQ (keptDatabase.size(), 1);
    ASSERT_EQ (keptSettings.size(), 1);
    EXPECT_EQ (keptDatabase[0].loadFileAsString(), "SQLite format 3 and then nothing");
    EXPECT_EQ (keptSettings[0].loadFileAsString(), "<PROPERTIES><VALUE name=");
    EXPECT_TRUE (otherFolder.getChildFile ("presets.db").loadFileAsString().startsWith ("SQLite format 3"));
    EXPECT_GT (otherFolder.getChildFile ("presets.db").getSize(), 4096);
    EXPECT_TRUE (juce::PropertiesFile (otherFolder.getChildFile ("standalone.xml"), settingsOptions()).containsKey ("windowX"));

    EXPECT_TRUE (application->isRunning()) << "the first user's copy is not touched";
    ASSERT_NO_FATAL_FAILURE (quitApplication());
}

// The user's road through the editor: each control clicked or dragged on the
// real window while live audio runs, and the editor's looks compared with
// the reviewed screenshots in docs/screenshots.
TEST_F (StandaloneEndToEnd, TheEditorDrivesTheEffectOnLiveAudioAndLooksAsReviewed)
{
    const auto meterFrames = loadMeterFrames();
    ASSERT_EQ (meterFrames.size(), 23u);

    ASSERT_NO_FATAL_FAILURE (prepareSettings ({}));
    ASSERT_NO_FATAL_FAILURE (startApplication (1));
    ASSERT_EQ (probe->getBounds (window).getWidth(), 930) << "the window shows no product editor";
    ASSERT_NO_FATAL_FAILURE (expectLooksAsReviewed ("editor-361"));

    // The big switch turns the "180" model on: the black panel shows, and
    // the engine's envelopes settle on the new model as they did at the start.
    ASSERT_TRUE (changesLook (plateArea, [&] { probe->click (onScreen (modelSwitchCentre)); })) << "the switch did not turn";
    ASSERT_NO_FATAL_FAILURE (letAudioRun (0.5));
    ASSERT_NO_FATAL_FAILURE (checkProcessing (1));

    // A tone lights the meter; silence brings it back to its first frame.
    {
        juce::AudioBuffer<float> recorded;
        std::atomic<bool> played { false }, done { false };
        std::thread player ([&]
        {
            played = loop->playAndRecord (makeTone (6.0, 0.5f), recorded, 60000);
            done = true;
        });
        // The meter follows the tone's steady level: read once it has risen
        // and holds (two reads alike), while the tone still plays.
        auto lit = 0, previous = -1;
        const auto risen = waitUntil ([&]
        {
            previous = std::exchange (lit, meterFrame (meterFrames));
            return (lit > 5 && lit == previous) || done;
        }, stepTimeoutMs);
        const auto whilePlaying = ! done;
        player.join();
        ASSERT_TRUE (played);
        EXPECT_TRUE (risen && whilePlaying) << "the meter does not show the tone: frame " << lit;
        EXPECT_GT (lit, 5) << "the meter does not show the tone";
        EXPECT_LT (lit, 23);
    }

    EXPECT_TRUE (waitUntil ([&] { return meterFrame (meterFrames) == 0; }, stepTimeoutMs)) << "the meter does not fall back at silence";
    ASSERT_NO_FATAL_FAILURE (expectLooksAsReviewed ("editor-180"));

    // Back to the "361" model: the cassette turns "Vocal Mod" on, the dry knob goes down.
    ASSERT_TRUE (changesLook (plateArea, [&] { probe->click (onScreen (modelSwitchCentre)); })) << "the switch did not turn back";
    ASSERT_TRUE (changesLook (cassetteArea, [&] { probe->click (onScreen (cassetteCentre)); })) << "the cassette did not move";
    ASSERT_TRUE (changesLook (whiteDryKnobArea, [&]
    {
        probe->drag (onScreen (whiteDryKnobCentre), onScreen (whiteDryKnobCentre + juce::Point<int> (0, 60)), 12);
    })) << "the knob did not turn";
    ASSERT_NO_FATAL_FAILURE (quitApplication());

    juce::Point<int> saved;
    auto state = readSavedState (saved);
    ASSERT_NE (state, nullptr);
    auto values = readParameters (*state);
    EXPECT_EQ (values["model"], 0.0);
    EXPECT_EQ (values["vocal_mod"], 1.0);
    EXPECT_LT (values["dry"], 90.0);
    EXPECT_EQ (values["wet"], 50.0) << "a drag moved only its own knob";

    // Next start: the same state with a note on the panel, and the dry knob
    // at a set place, so the picture does not hang on how far a drag went.
    findParameter (*state, "dry")->setAttribute ("user_value", 70.0);
    auto* notes = state->getChildByName ("scribbles");
    ASSERT_NE (notes, nullptr);
    auto* note = notes->createNewChildElement ("scribble");
    note->setAttribute ("id", 1);
    note->setAttribute ("text", "kick sits better at 40%");
    note->setAttribute ("x", 640);
    note->setAttribute ("y", 420);
    note->setAttribute ("height", 29.5);
    ASSERT_NO_FATAL_FAILURE (prepareSettings (encodeState (*state)));

    ASSERT_NO_FATAL_FAILURE (startApplication (2));
    ASSERT_NO_FATAL_FAILURE (expectLooksAsReviewed ("editor-scribble"));
    ASSERT_NO_FATAL_FAILURE (quitApplication());
}

// On a desktop with a window manager the window comes back where the user
// left it, start after start, quit by its title bar's close button; a zoom
// too large for the screen and a place kept from a larger screen still
// leave the whole window, toolbar and all, on the screen.
TEST_F (StandaloneEndToEnd, UnderAWindowManagerTheWindowOpensWhereItWasLeftAndOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE (startWindowManager());
    ASSERT_NO_FATAL_FAILURE (prepareSettings ({}));
    ASSERT_NO_FATAL_FAILURE (startApplication (1, false));

    // Framed and placed by the window manager first, then moved as a user would.
    ASSERT_NO_FATAL_FAILURE (waitForFrame());
    const auto first = probe->getBounds (window).getPosition();
    probe->move (window, { 200, 150 });
    ASSERT_TRUE (waitUntil ([&] { return probe->getBounds (window).getPosition() != first; }, stepTimeoutMs)) << "the window did not move";
    const auto left = probe->getBounds (window).getPosition();
    const auto frame = probe->getFrameExtents (window).value_or (juce::BorderSize<int>());
    // The frame's corner is what is stored; once it is, the program knows the place.
    const auto leftFrame = left - juce::Point<int> (frame.getLeft(), frame.getTop());
    ASSERT_TRUE (waitUntil ([&] { return readStoredPlace() == leftFrame; }, stepTimeoutMs))
        << "the program never stored the moved place " << leftFrame.toString() << ", but " << readStoredPlace().toString();

    for (int run = 2; run <= 4; ++run)
    {
        ASSERT_NO_FATAL_FAILURE (closeByTitleBar());
        ASSERT_NO_FATAL_FAILURE (startApplication (run, false));
        ASSERT_NO_FATAL_FAILURE (waitForFrame());
        EXPECT_TRUE (waitUntil ([&] { return probe->getBounds (window).getPosition() == left; }, stepTimeoutMs))
            << "start " << run << ": " << probe->getBounds (window).toString() << " instead of " << left.toString();
    }

    ASSERT_NO_FATAL_FAILURE (closeByTitleBar());

    {
        juce::PropertiesFile settings (settingsFile, settingsOptions());
        settings.setValue ("windowX", 1700);
        settings.setValue ("windowY", 1000);
        ASSERT_TRUE (settings.save());
        juce::PropertiesFile preferences (userFolder.getChildFile ("preferences.xml"), settingsOptions());
        preferences.setValue ("userScalePercent", "200");
        ASSERT_TRUE (preferences.save());
    }

    ASSERT_NO_FATAL_FAILURE (startApplication (5, false));
    ASSERT_NO_FATAL_FAILURE (waitForFrame());
    const juce::Rectangle<int> screen (0, 0, 1280, 800);
    // Zoomed and moved by the program once the window manager has framed it.
    waitUntil ([&]
    {
        const auto shown = probe->getBounds (window);
        return screen.contains (shown) && shown.getY() > 0 && shown.getWidth() > 930;
    }, stepTimeoutMs);
    const auto bounds = probe->getBounds (window);
    EXPECT_TRUE (screen.contains (bounds)) << bounds.toString();
    EXPECT_GT (bounds.getY(), 0) << "the title bar is on the screen too";
    EXPECT_GT (bounds.getWidth(), 930) << "zoomed as far as the screen allows: " << bounds.toString();
    ASSERT_NO_FATAL_FAILURE (closeByTitleBar());
    EXPECT_EQ (readPreference ("userScalePercent"), "200") << "the chosen zoom is kept";
}

// A close request that comes as soon as the window manager has framed the
// window quits the program at once: it must not wait unread until the
// pointer next moves. Several starts, as only some bring the request at the
// moment when the program had read it from the display without handling it.
TEST_F (StandaloneEndToEnd, UnderAWindowManagerACloseRightAfterTheStartQuits)
{
    ASSERT_NO_FATAL_FAILURE (startWindowManager());
    ASSERT_NO_FATAL_FAILURE (prepareSettings ({}));

    for (int run = 1; run <= 10; ++run)
    {
        ASSERT_NO_FATAL_FAILURE (startApplication (run, false));
        ASSERT_NO_FATAL_FAILURE (waitForFrame());
        probe->requestClose (window);
        ASSERT_TRUE (application->waitForExit (quitTimeoutMs)) << "start " << run << ": the close request went unheard";
        EXPECT_EQ (application->getExitCode(), 0) << application->readLog();
    }
}

// A JACK server that stops under the program is told in the window; once it
// is back the device opens again by itself and the audio flows.
TEST_F (StandaloneEndToEnd, AStoppedJackServerIsToldAndTheDeviceReopensWhenItIsBack)
{
    constexpr auto messageTitle = "Audio device";
    ASSERT_NO_FATAL_FAILURE (prepareSettings ({}));
    ASSERT_NO_FATAL_FAILURE (startApplication (1));
    ASSERT_NO_FATAL_FAILURE (checkProcessing (0));
    EXPECT_TRUE (probe->findWindows (messageTitle).isEmpty());

    loop.reset();
    jackServer.reset();
    EXPECT_NE (probe->findWindow (messageTitle, stepTimeoutMs), 0UL) << "the loss is not told";
    EXPECT_TRUE (application->isRunning());

    ASSERT_NO_FATAL_FAILURE (startJackServer());
    ASSERT_NO_FATAL_FAILURE (connectApplication());
    EXPECT_TRUE (waitUntil ([&] { return probe->findWindows (messageTitle).isEmpty(); }, stepTimeoutMs)) << "the message outlived the loss";

    ASSERT_NO_FATAL_FAILURE (letAudioRun (settleSeconds));
    ASSERT_NO_FATAL_FAILURE (checkProcessing (0));
    ASSERT_NO_FATAL_FAILURE (quitApplication());
}

// With JACK the saved device and no server running, the start says so in
// one line of its own instead of libjack's screenful, and in the window; the
// server started later is used as soon as it runs.
TEST_F (StandaloneEndToEnd, WithoutAJackServerTheStartSaysSoAndTheServerIsUsedOnceItRuns)
{
    constexpr auto messageTitle = "Audio device";
    ASSERT_NO_FATAL_FAILURE (prepareSettings ({}));
    loop.reset();
    jackServer.reset();

    application = std::make_unique<ScopedProcess> (juce::StringArray { QS_APP_PATH }, applicationEnvironment(),
                                                   scratch.getChildFile ("application-no-server.log"));
    window = probe->findWindow (applicationTitle, startTimeoutMs);
    ASSERT_NE (window, 0UL) << application->readLog();
    EXPECT_NE (probe->findWindow (messageTitle, stepTimeoutMs), 0UL) << "the missing device is not told";

    const auto log = application->readLog();
    EXPECT_EQ (juce::StringArray::fromLines (log.trim()).size(), 1) << log;
    EXPECT_TRUE (log.contains ("the JACK server is not running")) << log;

    ASSERT_NO_FATAL_FAILURE (startJackServer());
    ASSERT_NO_FATAL_FAILURE (connectApplication());
    EXPECT_TRUE (waitUntil ([&] { return probe->findWindows (messageTitle).isEmpty(); }, stepTimeoutMs)) << "the message outlived the wait";
    ASSERT_NO_FATAL_FAILURE (letAudioRun (settleSeconds));
    ASSERT_NO_FATAL_FAILURE (checkProcessing (0));
    ASSERT_NO_FATAL_FAILURE (quitApplication());
}

// A menu closed as a file chooser opens leaves no picture of itself on the
// editor: what lay under it is painted again.
TEST_F (StandaloneEndToEnd, AClosedMenuLeavesNoPictureOnTheEditor)
{
    const juce::Rectangle<int> underTheMenu (850, 50, 75, 230);
    const auto reference = juce::ImageFileFormat::loadFrom (referenceScreenshot ("editor-361"));
    ASSERT_TRUE (reference.isValid());
    const auto expected = reference.getClippedImage (underTheMenu);

    ASSERT_NO_FATAL_FAILURE (prepareSettings ({}));
    ASSERT_NO_FATAL_FAILURE (startApplication (1, false));
    ASSERT_TRUE (waitUntil ([&] { return ScreenshotComparison (captureArea (window, underTheMenu), expected).matches(); }, stepTimeoutMs))
        << "the editor never showed as reviewed before the menu opened";

    // The burger menu, "Export...", "Current state": the chooser covers the
    // middle of the editor, the menu lay over its right edge. The keys walk
    // the menu from its end, so no pointer's rest decides whether the
    // submenu opens: a submenu that opens only sometimes fails here.
    probe->movePointer (onScreen (burgerButtonCentre));
    juce::Thread::sleep (400);
    probe->click (onScreen (burgerButtonCentre));
    ASSERT_NE (waitForMenus (1), 0UL) << "the burger menu did not open";

    probe->pressKey ("Up");
    probe->pressKey ("Up");
    probe->pressKey ("Right");
    ASSERT_NE (waitForMenus (2), 0UL) << "the export submenu did not open";
    probe->pressKey ("Return");

    const auto chooser = probe->findWindow ("Choose destination file", stepTimeoutMs);
    ASSERT_NE (chooser, 0UL) << "no file chooser";
    ASSERT_TRUE (waitForMenusClosed()) << "the menus stayed open beside the chooser";

    // The pointer has not moved since the menu opened: a pointer moved over
    // the editor would have it paint again, whatever the menu left behind.
    // What lay under the menu comes back once the editor has painted.
    auto shown = captureArea (window, underTheMenu);
    waitUntil ([&] { return ScreenshotComparison (shown = captureArea (window, underTheMenu), expected).matches(); }, stepTimeoutMs);
    const ScreenshotComparison comparison (shown, expected);
    EXPECT_TRUE (comparison.matches()) << comparison.describe();

    // Its "Cancel" button, near its lower right corner.
    probe->click (probe->getBounds (chooser).getPosition() + juce::Point<int> (455, 475));
    ASSERT_TRUE (waitUntil ([&] { return probe->findWindows ("Choose destination file").isEmpty(); }, stepTimeoutMs)) << "the chooser did not close";
    ASSERT_NO_FATAL_FAILURE (quitApplication());
}

// A program that ends without its shutdown (SIGKILL, a crash, a power cut)
// keeps a preference changed and the state reached a few seconds before.
TEST_F (StandaloneEndToEnd, APreferenceAndTheStateSurviveASuddenEnd)
{
    ASSERT_NO_FATAL_FAILURE (prepareSettings ({}));
    ASSERT_NO_FATAL_FAILURE (startApplication (1, false));
    ASSERT_TRUE (waitUntil ([&] { return readPreference ("showScribbles").isNotEmpty(); }, stepTimeoutMs)) << "no preferences written at the start";
    ASSERT_EQ (readPreference ("showScribbles"), "true");

    // The "180" model, then "Show scribbles" off in the preferences that the burger menu opens.
    ASSERT_TRUE (changesLook (plateArea, [&] { probe->click (onScreen (modelSwitchCentre)); })) << "the switch did not turn";

    ASSERT_TRUE (changesLook (preferencesArea, [&] { chooseBurgerMenuItem (preferencesItem); }))
        << "the preferences window did not show";

    probe->click (onScreen (showScribblesBox));
    ASSERT_TRUE (waitUntil ([&] { return readPreference ("showScribbles") == "false"; }, stepTimeoutMs)) << "the preference is not written when it changes";

    // Ended once the session with the new model is on disk, as a few seconds' wait would find it.
    ASSERT_TRUE (waitForStoredParameter ("model", 1.0)) << "the session with the new model was never written";
    ASSERT_TRUE (application->sendSignal (SIGKILL));
    ASSERT_TRUE (application->waitForExit (quitTimeoutMs));

    juce::Point<int> saved;
    const auto state = readSavedState (saved);
    ASSERT_NE (state, nullptr) << "no session in the file";
    EXPECT_EQ (readParameters (*state)["model"], 1.0);
    EXPECT_EQ (readPreference ("showScribbles"), "false");
}

// The comparison is strict enough: the reference with one knob painted out no longer matches.
TEST (ScreenshotComparisonTest, AMissingOrMovedControlFailsAndTheReferenceItselfPasses)
{
    // Needs neither a display nor an audio server, because the altered pictures are all made from
    // the stored reference.
    const auto reference = juce::ImageFileFormat::loadFrom (referenceScreenshot ("editor-361"));
    ASSERT_TRUE (reference.isValid()) << referenceScreenshot ("editor-361").getFullPathName();
    EXPECT_TRUE (ScreenshotComparison (reference, reference).matches());

    // The knob's area filled with the panel beside it.
    auto withoutKnob = reference.createCopy();
    {
        juce::Graphics g (withoutKnob);
        // Row 180 lies just below the area to be filled, which spans rows 78 to 166 around the
        // knob's centre at 122, so the colour comes from outside the knob's rectangle.
        g.setColour (reference.getPixelAt (whiteDryKnobCentre.x, 180));
        g.fillRect (juce::Rectangle<int> (109, 89).withCentre (whiteDryKnobCentre));
    }
    EXPECT_FALSE (ScreenshotComparison (withoutKnob, reference).matches());

    // The model switch moved 4 pixels to the right.
    auto moved = reference.createCopy();
    {
        // 61 by 101 pixels around modelSwitchCentre: 73 + 30 = 103 and 61 + 50 = 111. The shift of
        // 4 is more than the single pixel the comparison allows, and the old picture still shows
        // in the 4 columns left uncovered.
        const juce::Rectangle<int> area (73, 61, 61, 101);
        juce::Graphics g (moved);
        g.drawImage (reference.getClippedImage (area), area.translated (4, 0).toFloat());
    }
    EXPECT_FALSE (ScreenshotComparison (moved, reference).matches());

    // Text shifted by a pixel, as a hinting change does, still matches.
    auto shifted = reference.createCopy();
    {
        // After the shift each pixel in the area finds its original one column to the left, which
        // is within the neighbourhood searched.
        const juce::Rectangle<int> presetName (280, 5, 230, 30);
        juce::Graphics g (shifted);
        g.drawImage (reference.getClippedImage (presetName), presetName.translated (1, 0).toFloat());
    }
    EXPECT_TRUE (ScreenshotComparison (shifted, reference).matches());

    // Here the count of differing pixels stays 0, so the size check alone makes the match fail.
    EXPECT_FALSE (ScreenshotComparison (reference.rescaled (465, 290), reference).matches());
}
