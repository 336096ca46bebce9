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
        ASSERT_TRUE (second.waitForExit (15000)) << "the second instance kept running";
        EXPECT_EQ (second.getExitCode(), 0);
        EXPECT_TRUE (second.readLog().contains ("already running")) << second.readLog();
        EXPECT_TRUE (application->isRunning());
        EXPECT_TRUE (waitUntil ([&] { return probe->isAbove (window, cover); }, 5000)) << "the window was not brought to the front";
        probe->removeCovers();
    }

    ASSERT_NO_FATAL_FAILURE (checkProcessing (0));
    ASSERT_NO_FATAL_FAILURE (takeScreenshot());

    const juce::Point<int> movedTo (37, 53);
    probe->move (window, movedTo);
    juce::Thread::sleep (500);
    ASSERT_EQ (probe->getBounds (window).getPosition(), movedTo);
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
    // Moved once the program has placed its window; it hears of the move
    // through its event loop, and the saved place then proves the save.
    juce::Thread::sleep (1000);
    const juce::Point<int> movedAgain (90, 70);
    probe->move (window, movedAgain);
    juce::Thread::sleep (500);
    ASSERT_EQ (probe->getBounds (window).getPosition(), movedAgain);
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

    // The big switch turns the "180" model on.
    probe->click (onScreen (modelSwitchCentre));
    juce::Thread::sleep (500);
    ASSERT_NO_FATAL_FAILURE (checkProcessing (1));

    // A tone lights the meter; silence brings it back to its first frame.
    {
        juce::AudioBuffer<float> recorded;
        bool played = false;
        std::thread player ([&] { played = loop->playAndRecord (makeTone (4.0, 0.5f), recorded, 30000); });
        juce::Thread::sleep (2000);
        const auto lit = meterFrame (meterFrames);
        player.join();
        ASSERT_TRUE (played);
        EXPECT_GT (lit, 5) << "the meter does not show the tone";
        EXPECT_LT (lit, 23);
    }

    juce::Thread::sleep (3000);
    EXPECT_EQ (meterFrame (meterFrames), 0) << "the meter does not fall back at silence";
    ASSERT_NO_FATAL_FAILURE (expectLooksAsReviewed ("editor-180"));

    // Back to the "361" model: the cassette turns "Vocal Mod" on, the dry knob goes down.
    probe->click (onScreen (modelSwitchCentre));
    juce::Thread::sleep (500);
    probe->click (onScreen (cassetteCentre));
    juce::Thread::sleep (800);
    probe->drag (onScreen (whiteDryKnobCentre), onScreen (whiteDryKnobCentre + juce::Point<int> (0, 60)), 12);
    juce::Thread::sleep (300);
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
    juce::Thread::sleep (500);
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
    juce::Thread::sleep (1000);
    const auto first = probe->getBounds (window).getPosition();
    probe->move (window, { 200, 150 });
    ASSERT_TRUE (waitUntil ([&] { return probe->getBounds (window).getPosition() != first; }, 5000));
    juce::Thread::sleep (500);
    const auto left = probe->getBounds (window).getPosition();

    for (int run = 2; run <= 4; ++run)
    {
        ASSERT_NO_FATAL_FAILURE (closeByTitleBar());
        ASSERT_NO_FATAL_FAILURE (startApplication (run, false));
        juce::Thread::sleep (1000);
        EXPECT_EQ (probe->getBounds (window).getPosition(), left) << "start " << run;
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
    juce::Thread::sleep (1500);
    const auto bounds = probe->getBounds (window);
    const juce::Rectangle<int> screen (0, 0, 1280, 800);
    EXPECT_TRUE (screen.contains (bounds)) << bounds.toString();
    EXPECT_GT (bounds.getY(), 0) << "the title bar is on the screen too";
    EXPECT_GT (bounds.getWidth(), 930) << "zoomed as far as the screen allows: " << bounds.toString();
    ASSERT_NO_FATAL_FAILURE (closeByTitleBar());
    EXPECT_EQ (readPreference ("userScalePercent"), "200") << "the chosen zoom is kept";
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
    EXPECT_NE (probe->findWindow (messageTitle, 10000), 0UL) << "the loss is not told";
    EXPECT_TRUE (application->isRunning());

    ASSERT_NO_FATAL_FAILURE (startJackServer());
    ASSERT_NO_FATAL_FAILURE (connectApplication());
    EXPECT_TRUE (waitUntil ([&] { return probe->findWindows (messageTitle).isEmpty(); }, 10000)) << "the message outlived the loss";

    juce::Thread::sleep (3000);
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
    EXPECT_NE (probe->findWindow (messageTitle, 10000), 0UL) << "the missing device is not told";

    const auto log = application->readLog();
    EXPECT_EQ (juce::StringArray::fromLines (log.trim()).size(), 1) << log;
    EXPECT_TRUE (log.contains ("the JACK server is not running")) << log;

    ASSERT_NO_FATAL_FAILURE (startJackServer());
    ASSERT_NO_FATAL_FAILURE (connectApplication());
    EXPECT_TRUE (waitUntil ([&] { return probe->findWindows (messageTitle).isEmpty(); }, 10000)) << "the message outlived the wait";
    juce::Thread::sleep (3000);
    ASSERT_NO_FATAL_FAILURE (checkProcessing (0));
    ASSERT_NO_FATAL_FAILURE (quitApplication());
}

// A menu closed as a file chooser opens leaves no picture of itself on the
// editor: what lay under it is painted again.
TEST_F (StandaloneEndToEnd, AClosedMenuLeavesNoPictureOnTheEditor)
{
    ASSERT_NO_FATAL_FAILURE (prepareSettings ({}));
    ASSERT_NO_FATAL_FAILURE (startApplication (1, false));
    juce::Thread::sleep (1000);

    // The burger menu, "Export...", "Current state": the chooser covers the
    // middle of the editor, the menu lay over its right edge.
    // The submenu opens while the pointer rests on its item; the pointer then
    // goes along the item's row into it. On a busy machine the submenu can
    // miss the pointer's rest, so a walk that opens no chooser is dismissed
    // on the bare plate and walked again.
    const auto openExportChooser = [&]
    {
        probe->movePointer (onScreen (burgerButtonCentre));
        juce::Thread::sleep (400);
        probe->click (onScreen (burgerButtonCentre));
        juce::Thread::sleep (1000);

        for (int step = 0; step <= 8; ++step)
        {
            probe->movePointer (onScreen (exportItem + juce::Point<int> (-step * 4, 0)));
            juce::Thread::sleep (step == 0 ? 1200 : 60);
        }

        for (int step = 1; step <= 8; ++step)
        {
            probe->movePointer (onScreen (exportItem + (currentStateItem - exportItem) * step / 8));
            juce::Thread::sleep (60);
        }

        juce::Thread::sleep (500);
        probe->click (onScreen (currentStateItem));
        return probe->findWindow ("Choose destination file", 10000);
    };

    auto chooser = openExportChooser();

    for (int attempt = 1; chooser == 0 && attempt < 3; ++attempt)
    {
        probe->click (onScreen (barePlate));
        juce::Thread::sleep (1000);
        chooser = openExportChooser();
    }

    ASSERT_NE (chooser, 0UL) << "no file chooser";
    juce::Thread::sleep (1000);

    // Taken with the pointer where the menu left it: a pointer moved over the
    // editor would have it paint again, whatever the menu left behind.
    const juce::Rectangle<int> underTheMenu (850, 50, 75, 230);
    const auto shot = probe->capture (window);
    const auto reference = juce::ImageFileFormat::loadFrom (referenceScreenshot ("editor-361"));
    ASSERT_TRUE (shot.isValid() && reference.isValid());
    const ScreenshotComparison comparison (shot.getClippedImage (underTheMenu), reference.getClippedImage (underTheMenu));
    EXPECT_TRUE (comparison.matches()) << comparison.describe();

    // Its "Cancel" button, near its lower right corner.
    probe->click (probe->getBounds (chooser).getPosition() + juce::Point<int> (455, 475));
    ASSERT_TRUE (waitUntil ([&] { return probe->findWindows ("Choose destination file").isEmpty(); }, 5000));
    ASSERT_NO_FATAL_FAILURE (quitApplication());
}

// A program that ends without its shutdown (SIGKILL, a crash, a power cut)
// keeps a preference changed and the state reached a few seconds before.
TEST_F (StandaloneEndToEnd, APreferenceAndTheStateSurviveASuddenEnd)
{
    ASSERT_NO_FATAL_FAILURE (prepareSettings ({}));
    ASSERT_NO_FATAL_FAILURE (startApplication (1, false));
    juce::Thread::sleep (1000);
    ASSERT_EQ (readPreference ("showScribbles"), "true");

    // The "180" model, then "Show scribbles" off in the preferences that the burger menu opens.
    probe->click (onScreen (modelSwitchCentre));
    juce::Thread::sleep (500);

    for (const auto target : { burgerButtonCentre, preferencesItem })
    {
        probe->movePointer (onScreen (target));
        juce::Thread::sleep (400);
        probe->click (onScreen (target));
        juce::Thread::sleep (800);
    }

    probe->click (onScreen (showScribblesBox));
    ASSERT_TRUE (waitUntil ([&] { return readPreference ("showScribbles") == "false"; }, 2000)) << "the preference is not written when it changes";

    juce::Thread::sleep (4000);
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
    const auto reference = juce::ImageFileFormat::loadFrom (referenceScreenshot ("editor-361"));
    ASSERT_TRUE (reference.isValid()) << referenceScreenshot ("editor-361").getFullPathName();
    EXPECT_TRUE (ScreenshotComparison (reference, reference).matches());

    // The knob's area filled with the panel beside it.
    auto withoutKnob = reference.createCopy();
    {
        juce::Graphics g (withoutKnob);
        g.setColour (reference.getPixelAt (whiteDryKnobCentre.x, 180));
        g.fillRect (juce::Rectangle<int> (109, 89).withCentre (whiteDryKnobCentre));
    }
    EXPECT_FALSE (ScreenshotComparison (withoutKnob, reference).matches());

    // The model switch moved 4 pixels to the right.
    auto moved = reference.createCopy();
    {
        const juce::Rectangle<int> area (73, 61, 61, 101);
        juce::Graphics g (moved);
        g.drawImage (reference.getClippedImage (area), area.translated (4, 0).toFloat());
    }
    EXPECT_FALSE (ScreenshotComparison (moved, reference).matches());

    // Text shifted by a pixel, as a hinting change does, still matches.
    auto shifted = reference.createCopy();
    {
        const juce::Rectangle<int> presetName (280, 5, 230, 30);
        juce::Graphics g (shifted);
        g.drawImage (reference.getClippedImage (presetName), presetName.translated (1, 0).toFloat());
    }
    EXPECT_TRUE (ScreenshotComparison (shifted, reference).matches());

    EXPECT_FALSE (ScreenshotComparison (reference.rescaled (465, 290), reference).matches());
}
