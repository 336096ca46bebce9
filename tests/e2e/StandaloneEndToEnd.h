// The end-to-end fixture: the built application on a virtual X display and
// a JACK server of its own, driven and observed as a user would.
#pragma once

#include "ProductIdentity.h"
#include "engine/dsp/QorSorvalen.h"
#include "engine/dsp/TPublicEffect.h"
#include "tests/e2e/JackLoopClient.h"
#include "tests/e2e/ScopedProcess.h"
#include "tests/e2e/ScreenshotComparison.h"
#include "tests/e2e/XDisplayProbe.h"
#include "tests/support/StateDocuments.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <csignal>
#include <unistd.h>

#include <map>
#include <set>
#include <thread>

namespace qs::e2e
{
using qs::test::encodeState;
using qs::test::findParameter;
inline constexpr auto applicationTitle = "Qor Sorvalen";
inline constexpr auto applicationJackClient = "Qor Sorvalen";
inline constexpr double sampleRate = 44100.0;
inline constexpr int jackBlockSize = 512;
inline constexpr int startTimeoutMs = 30000;
inline constexpr int quitTimeoutMs = 20000;
/** How long a test waits for what one step of its own brings about (a menu
    shown, a file written): far more than an idle machine needs, so only a
    step that does not happen fails. */
inline constexpr int stepTimeoutMs = 30000;
/** The audio a freshly connected program runs on silence before its output
    is compared with the engine's, so its envelopes have settled. */
inline constexpr double settleSeconds = 3.0;
/** The name JUCE gives the windows of its pop-up menus. */
inline constexpr auto menuWindowTitle = "menu";

inline const juce::StringArray parameterIds { "power", "model", "dry", "wet", "vocal_mod", "compression", "level" };
/** Where the editor's controls are, in the window: the toolbar is 40 high. */
inline const juce::Point<int> modelSwitchCentre { 103, 111 };
inline const juce::Point<int> cassetteCentre { 710, 109 };
inline const juce::Point<int> whiteDryKnobCentre { 208, 122 };
inline const juce::Rectangle<int> meterArea { 559, 102, 248, 16 };
inline const juce::Point<int> burgerButtonCentre { 910, 20 };
inline const juce::Point<int> preferencesItem { 892, 97 };
inline const juce::Point<int> showScribblesBox { 21, 108 };
/** Where the preferences window shows its first options. */
inline const juce::Rectangle<int> preferencesArea { 10, 95, 150, 30 };
inline const juce::Point<int> exportItem { 885, 237 };
inline const juce::Point<int> currentStateItem { 805, 237 };
// A spot of the 361 plate with nothing on it, left of the grille.
inline const juce::Point<int> barePlate { 120, 520 };
/** Areas that show a control's change: the plate (white or black model),
    the cassette, the white dry knob. */
inline const juce::Rectangle<int> plateArea = juce::Rectangle<int> (40, 40).withCentre (barePlate);
inline const juce::Rectangle<int> cassetteArea = juce::Rectangle<int> (40, 30).withCentre (cassetteCentre);
inline const juce::Rectangle<int> whiteDryKnobArea = juce::Rectangle<int> (109, 89).withCentre (whiteDryKnobCentre);

juce::File makeScratchFolder();

/** An Xvfb server on a free display number, which it reports itself. */
struct VirtualDisplay
{
    std::unique_ptr<ScopedProcess> server;
    juce::String name;

    /** Starts the server with one screen of this size ("1280x800"). */
    bool start (const juce::File& logFolder, const juce::String& screenSize = "1280x800");
};

/** The engine as the product's default setup runs it, on the same signal. */
juce::AudioBuffer<float> renderWithEngine (const juce::AudioBuffer<float>& input, int model);

/** Tones and noise bursts at changing levels, different on each side, with
    silence around them for the alignment.
*/
juce::AudioBuffer<float> makeTestSignal();

/** The lag (0 to maxLag) at which recorded best matches reference, over both channels. */
int findLag (const juce::AudioBuffer<float>& recorded, const juce::AudioBuffer<float>& reference, int maxLag);

/** RMS of (recorded shifted back by lag) - reference, relative to the RMS of reference. */
double relativeError (const juce::AudioBuffer<float>& recorded, const juce::AudioBuffer<float>& reference, int lag);

juce::PropertiesFile::Options settingsOptions();

std::unique_ptr<juce::XmlElement> decodeState (const juce::String& base64);

std::map<juce::String, double> readParameters (juce::XmlElement& state);

/** Counts the distinct colours of a PNG and the share of its commonest one. */
std::pair<int, double> describeImage (const juce::File& png);

/** The reviewed looks of the editor, kept for review beside the documentation. */
juce::File referenceScreenshot (const juce::String& name);

/** The meter's frames as the installed archive holds them, at their logical size. */
std::vector<juce::Image> loadMeterFrames();

/** The frame that looks most like the area of the screenshot. */
int closestFrame (const juce::Image& screenshot, juce::Rectangle<int> area, const std::vector<juce::Image>& frames);

/** A steady tone, for the meter to settle on. */
juce::AudioBuffer<float> makeTone (double seconds, float amplitude);

class StandaloneEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scratch = makeScratchFolder();
        userFolder = scratch.getChildFile ("data").getChildFile (zt::identity::dataSubfolder);
        ASSERT_TRUE (userFolder.createDirectory().wasOk());
        runtimeFolder = scratch.getChildFile ("runtime");
        ASSERT_TRUE (runtimeFolder.createDirectory().wasOk());
        settingsFile = userFolder.getChildFile ("standalone.xml");

        ASSERT_TRUE (juce::File (QS_APP_PATH).existsAsFile()) << QS_APP_PATH;
        ASSERT_TRUE (display.start (scratch, screenSize)) << display.server->readLog();

        ASSERT_NO_FATAL_FAILURE (startJackServer());

        probe = XDisplayProbe::open (display.name);
        ASSERT_NE (probe, nullptr);
    }

    /** The named JACK server and the test's own client of it. The first
        start takes a name of a small set that no live server has; later
        starts keep it, as the program knows the server by it.

        JACK keeps a machine-wide registry of a few servers, and a server
        that ends without tidying up (killed, or on a loaded machine) keeps
        its place there for good, unless a server of the same name starts
        later and takes the place back. With names of a set, such places are
        taken back, and the registry never fills with test servers. */
    void startJackServer()
    {
        constexpr int serverNames = 6;
        const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (2 * startTimeoutMs);
        const auto keepName = serverName.isNotEmpty();

        for (int attempt = 0;; ++attempt)
        {
            if (! keepName)
            {
                serverName = "qs-e2e-" + juce::String (attempt % serverNames + 1);

                // A name in use by another run's live server is passed over.
                if (JackLoopClient::open (serverName, "qs_e2e_probe", 0) != nullptr)
                {
                    ASSERT_LT (juce::Time::getMillisecondCounter(), deadline) << "every test server name is in use by a live server";

                    if (attempt % serverNames == serverNames - 1)
                        juce::Thread::sleep (500);

                    continue;
                }
            }

            jackServer = std::make_unique<ScopedProcess> (
                juce::StringArray { "/usr/bin/jackd", "-n", serverName, "-r", "-S", "-t", "2000", "-d", "dummy", "-r", "44100", "-p", juce::String (jackBlockSize) },
                juce::StringArray { "JACK_NO_AUDIO_RESERVATION=1" }, scratch.getChildFile ("jackd-" + juce::String (++jackStarts) + ".log"));

            while (loop == nullptr && jackServer->isRunning() && juce::Time::getMillisecondCounter() < deadline)
                loop = JackLoopClient::open (serverName, "qs_e2e", 1000);

            if (loop != nullptr || juce::Time::getMillisecondCounter() >= deadline)
                break;

            // Another test run's live server has the name ("server `...'
            // already active"), or the registry is full of other servers
            // ("Too many servers already active"): the next name, after a
            // pause once every name was tried. Any other end is a failure.
            ASSERT_TRUE (jackServer->readLog().contains ("already active")) << jackServer->readLog();

            if (keepName || attempt % serverNames == serverNames - 1)
                juce::Thread::sleep (500);
        }

        ASSERT_NE (loop, nullptr) << jackServer->readLog();
        ASSERT_EQ (loop->getSampleRate(), sampleRate);
        ASSERT_EQ (loop->getBufferSize(), jackBlockSize);
    }

    /** openbox on the test's display, as a user's desktop has a window manager. */
    void startWindowManager()
    {
        const juce::File openbox ("/usr/bin/openbox");
        ASSERT_TRUE (openbox.existsAsFile()) << "openbox is missing: scripts/setup installs it";
        const auto home = scratch.getChildFile ("wm-home");
        ASSERT_TRUE (home.createDirectory().wasOk());
        windowManager = std::make_unique<ScopedProcess> (
            juce::StringArray { openbox.getFullPathName(), "--sm-disable" },
            juce::StringArray { "DISPLAY=" + display.name, "HOME=" + home.getFullPathName(),
                                "XDG_CONFIG_HOME=" + home.getChildFile ("config").getFullPathName(),
                                "XDG_CACHE_HOME=" + home.getChildFile ("cache").getFullPathName() },
            scratch.getChildFile ("openbox.log"));
        ASSERT_TRUE (probe->waitForWindowManager (stepTimeoutMs)) << windowManager->readLog();
    }

    void TearDown() override
    {
        application.reset();
        windowManager.reset();
        // The server goes first: a server that still waits out a killed
        // program's client holds up the test's own client's close for long.
        jackServer.reset();
        loop.reset();
        probe.reset();
        display.server.reset();

        if (! HasFailure())
            scratch.deleteRecursively();
        else
            std::cerr << "Logs and files kept in " << scratch.getFullPathName() << std::endl;
    }

    /** Writes "standalone.xml" as a previous run would have left it. */
    void prepareSettings (const juce::String& filterState)
    {
        juce::PropertiesFile settings (settingsFile, settingsOptions());
        juce::XmlElement audioSetup ("DEVICESETUP");
        audioSetup.setAttribute ("deviceType", "JACK");
        audioSetup.setAttribute ("audioOutputDeviceName", "system");
        audioSetup.setAttribute ("audioInputDeviceName", "system");
        audioSetup.setAttribute ("audioDeviceRate", sampleRate);
        audioSetup.setAttribute ("audioDeviceBufferSize", jackBlockSize);
        settings.setValue ("audioSetup", &audioSetup);

        if (filterState.isNotEmpty())
            settings.setValue ("filterState", filterState);

        ASSERT_TRUE (settings.save());
    }

    /** A user's environment: their data and runtime folders, and the JACK server to use. */
    juce::StringArray environmentOf (const juce::File& dataFolder, const juce::File& runtime, const juce::String& jack) const
    {
        return { "DISPLAY=" + display.name,
                 "XDG_DATA_HOME=" + dataFolder.getFullPathName(),
                 "XDG_RUNTIME_DIR=" + runtime.getFullPathName(),
                 "JACK_DEFAULT_SERVER=" + jack,
                 "JACK_NO_START_SERVER=1" };
    }

    juce::StringArray applicationEnvironment() const
    {
        return environmentOf (scratch.getChildFile ("data"), runtimeFolder, serverName);
    }

    /** Starts the program and connects its ports; with settle, waits for the
        effect's envelopes to settle on silence. */
    void startApplication (int run, bool settle = true)
    {
        const auto log = scratch.getChildFile ("application-" + juce::String (run) + ".log");
        application = std::make_unique<ScopedProcess> (juce::StringArray { QS_APP_PATH }, applicationEnvironment(), log);
        const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (startTimeoutMs);
        window = 0;

        while (window == 0 && application->isRunning() && juce::Time::getMillisecondCounter() < deadline)
            window = probe->findWindow (applicationTitle, 100);

        ASSERT_NE (window, 0UL) << "no window within " << startTimeoutMs << " ms\n" << application->readLog();
        ASSERT_NO_FATAL_FAILURE (connectApplication());

        if (settle)
        {
            ASSERT_NO_FATAL_FAILURE (letAudioRun (settleSeconds));
        }
    }

    /** Only the test's signal reaches the application, and its output reaches the test. */
    void connectApplication()
    {
        for (int channel = 1; channel <= JackLoopClient::numChannels; ++channel)
        {
            const auto in = juce::String (applicationJackClient) + ":in_" + juce::String (channel);
            const auto out = juce::String (applicationJackClient) + ":out_" + juce::String (channel);
            const auto send = loop->getSendPortName (channel - 1);
            ASSERT_TRUE (loop->waitForPort (in, startTimeoutMs)) << application->readLog();
            ASSERT_TRUE (loop->waitForPort (out, startTimeoutMs));

            // Ports are there before their client is active, and can be
            // connected only once it is. Only the test's signal reaches the
            // application.
            ASSERT_TRUE (waitUntil ([&]
            {
                for (const auto& source : loop->getConnections (in))
                    if (source != send)
                        loop->disconnect (source, in);

                return loop->connect (send, in) && loop->connect (out, loop->getReturnPortName (channel - 1))
                       && loop->getConnections (in) == juce::StringArray { send };
            }, startTimeoutMs)) << "the program's ports could not be connected alone: " << loop->getConnections (in).joinIntoString (", ");
        }
    }

    /** Quits as the title bar's close button does. */
    void closeByTitleBar()
    {
        probe->requestClose (window);
        ASSERT_TRUE (application->waitForExit (quitTimeoutMs)) << application->readLog();
        EXPECT_EQ (application->getExitCode(), 0) << application->readLog();
    }

    /** A value of "preferences.xml" as the program stores it (JSON text). */
    juce::String readPreference (const juce::String& key) const
    {
        return juce::PropertiesFile (userFolder.getChildFile ("preferences.xml"), settingsOptions()).getValue (key);
    }

    /** The output for the signal, and its error against both models. */
    void checkProcessing (int expectedModel)
    {
        const auto signal = makeTestSignal();
        const auto reference = renderWithEngine (signal, expectedModel);
        const auto other = renderWithEngine (signal, 1 - expectedModel);
        juce::AudioBuffer<float> recorded;

        // The server runs synchronously (-S): it waits for every client, so a
        // slow cycle on a busy machine comes late but is never lost. Its
        // xruns are named in the message only to tell a loaded machine.
        const auto xrunsBefore = loop->getXrunCount();
        ASSERT_TRUE (loop->playAndRecord (signal, recorded, 30000));
        juce::Thread::sleep (300);
        const auto xruns = loop->getXrunCount() - xrunsBefore;

        const auto lag = findLag (recorded, reference, 4 * jackBlockSize);
        const auto error = relativeError (recorded, reference, lag);
        const auto otherError = relativeError (recorded, other, lag);
        const auto dryError = relativeError (recorded, signal, lag);

        EXPECT_LT (error, 1.0e-3) << "model " << expectedModel << ", lag " << lag << ", xruns " << xruns;
        // The comparison tells the models apart and the effect from a bypass.
        EXPECT_GT (otherError, 20.0 * error);
        EXPECT_GT (dryError, 20.0 * error);
    }

    void takeScreenshot()
    {
        const auto png = scratch.getChildFile ("window.png");
        ScopedProcess import (juce::StringArray { "/usr/bin/import", "-display", display.name, "-window",
                                                  "0x" + juce::String::toHexString (static_cast<juce::int64> (window)),
                                                  png.getFullPathName() },
                              {}, scratch.getChildFile ("import.log"));
        ASSERT_TRUE (import.waitForExit (20000)) << import.readLog();
        ASSERT_EQ (import.getExitCode(), 0) << import.readLog();

        const auto [colours, commonestShare] = describeImage (png);
        EXPECT_GT (colours, 16) << png.getFullPathName();
        EXPECT_LT (commonestShare, 0.98);
    }

    /** The window as a user sees it with the pointer away from every control. */
    juce::Image captureWindow()
    {
        probe->movePointer ({ 1279, 799 });
        juce::Thread::sleep (300);
        return probe->capture (window);
    }

    juce::Point<int> onScreen (juce::Point<int> windowPosition) const
    {
        return probe->getBounds (window).getPosition() + windowPosition;
    }

    /** Compares the window with its reference, once it has painted what it
        shows (within the step's time); with QS_UPDATE_SCREENSHOTS set it
        writes the reference instead, for review. */
    void expectLooksAsReviewed (const juce::String& name)
    {
        auto shot = captureWindow();
        ASSERT_TRUE (shot.isValid());
        const auto reference = referenceScreenshot (name);

        if (juce::SystemStats::getEnvironmentVariable ("QS_UPDATE_SCREENSHOTS", {}).isNotEmpty())
        {
            reference.getParentDirectory().createDirectory();
            reference.deleteFile();
            juce::FileOutputStream out (reference);
            ASSERT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (shot, out));
            return;
        }

        const auto referenceImage = juce::ImageFileFormat::loadFrom (reference);
        waitUntil ([&]
        {
            if (ScreenshotComparison (shot, referenceImage).matches())
                return true;

            shot = probe->capture (window);
            return false;
        }, stepTimeoutMs);

        ASSERT_TRUE (shot.isValid()) << "the window has gone";
        const ScreenshotComparison comparison (shot, referenceImage);

        if (! comparison.matches())
        {
            for (const auto& [suffix, image] : { std::pair { "", shot }, std::pair { "-difference", comparison.getDifferenceMap() } })
            {
                juce::FileOutputStream out (scratch.getChildFile (name + suffix + ".png"));
                juce::PNGImageFormat().writeImageToStream (image, out);
            }
        }

        EXPECT_TRUE (comparison.matches()) << name << ": " << comparison.describe() << "; shot kept in " << scratch.getFullPathName();
    }

    int meterFrame (const std::vector<juce::Image>& frames)
    {
        return closestFrame (probe->capture (window), meterArea, frames);
    }

    /** SIGINT, SIGTERM (a logout or shutdown) and SIGHUP (a closed terminal) all quit in order. */
    void quitApplication (int signal = SIGINT)
    {
        ASSERT_TRUE (application->sendSignal (signal));
        ASSERT_TRUE (application->waitForExit (quitTimeoutMs)) << application->readLog();
        EXPECT_EQ (application->getExitCode(), 0) << application->readLog();
    }

    std::unique_ptr<juce::XmlElement> readSavedState (juce::Point<int>& position)
    {
        juce::PropertiesFile settings (settingsFile, settingsOptions());
        EXPECT_TRUE (settings.containsKey ("windowX"));
        EXPECT_TRUE (settings.containsKey ("windowY"));
        EXPECT_FALSE (settings.getBoolValue ("windowMaximised", true));
        position = { settings.getIntValue ("windowX", -1), settings.getIntValue ("windowY", -1) };

        if (auto audioSetup = settings.getXmlValue ("audioSetup"))
            EXPECT_EQ (audioSetup->getStringAttribute ("deviceType"), "JACK");
        else
            ADD_FAILURE() << "no audioSetup";

        return decodeState (settings.getValue ("filterState"));
    }

    template <typename Condition>
    static bool waitUntil (Condition&& condition, int timeoutMs)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;

            juce::Thread::sleep (50);
        }

        return true;
    }

    /** Lets the server run this much audio through the connected program;
        a busy machine takes longer, but the program hears as much. */
    void letAudioRun (double seconds)
    {
        const auto frames = static_cast<juce::int64> (seconds * sampleRate);
        const auto until = loop->getFramesProcessed() + frames;
        ASSERT_TRUE (waitUntil ([&] { return loop->getFramesProcessed() >= until; }, stepTimeoutMs + static_cast<int> (seconds * 1000.0)))
            << "the server did not run " << seconds << " s of audio";
    }

    /** Whether any pixel of the two pictures of one area differs clearly. */
    static bool differs (const juce::Image& a, const juce::Image& b)
    {
        if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
            return true;

        for (int y = 0; y < a.getHeight(); ++y)
        {
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);

                if (std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen()) + std::abs (p.getBlue() - q.getBlue()) > 48)
                    return true;
            }
        }

        return false;
    }

    /** An area of a window's pixels as they are on the screen. */
    juce::Image captureArea (unsigned long of, juce::Rectangle<int> area) const
    {
        const auto shot = probe->capture (of);
        return shot.isValid() ? shot.getClippedImage (area.getIntersection (shot.getBounds())).createCopy() : juce::Image();
    }

    /** Does what a gesture does and waits until the window's area shows it. */
    template <typename Gesture>
    bool changesLook (juce::Rectangle<int> area, Gesture&& gesture)
    {
        const auto before = captureArea (window, area);
        gesture();
        return waitUntil ([&] { return differs (captureArea (window, area), before); }, stepTimeoutMs);
    }

    /** The topmost menu once the given number of them are showing; 0 when they never are. */
    unsigned long waitForMenus (int count = 1) const
    {
        juce::Array<unsigned long> menus;
        waitUntil ([&] { return (menus = probe->findWindows (menuWindowTitle)).size() >= count; }, stepTimeoutMs);
        return menus.size() >= count ? menus.getLast() : 0UL;
    }

    bool waitForMenusClosed() const
    {
        return waitUntil ([&] { return probe->findWindows (menuWindowTitle).isEmpty(); }, stepTimeoutMs);
    }

    /** Rests the pointer on an item of the menu until the menu shows it
        highlighted, then clicks it: a click the menu has not yet followed
        the pointer to would choose nothing. */
    void clickMenuItem (unsigned long menu, juce::Point<int> itemOnScreen)
    {
        const auto menuBounds = probe->getBounds (menu);
        ASSERT_TRUE (menuBounds.contains (itemOnScreen)) << "the item lies outside the menu at " << menuBounds.toString();
        const auto row = juce::Rectangle<int> (0, itemOnScreen.y - menuBounds.getY() - 4, menuBounds.getWidth(), 8);
        const auto before = captureArea (menu, row);
        probe->movePointer (itemOnScreen);
        ASSERT_TRUE (waitUntil ([&] { return differs (captureArea (menu, row), before); }, stepTimeoutMs))
            << "the menu does not highlight the item under the pointer";
        // A menu ignores the release of a press that came within its first
        // quarter second; this pause only paces the click after the highlight.
        juce::Thread::sleep (300);
        probe->click (itemOnScreen);
    }

    /** Opens the burger menu and chooses the item at that place of the
        window, waiting for the menu to open, follow the pointer and close. */
    void chooseBurgerMenuItem (juce::Point<int> item)
    {
        probe->movePointer (onScreen (burgerButtonCentre));
        // Paces the press after the pointer's arrival, as a hand would.
        juce::Thread::sleep (400);
        probe->click (onScreen (burgerButtonCentre));
        const auto menu = waitForMenus (1);
        ASSERT_NE (menu, 0UL) << "the burger menu did not open";
        ASSERT_NO_FATAL_FAILURE (clickMenuItem (menu, onScreen (item)));
        ASSERT_TRUE (waitForMenusClosed()) << "the menu stayed open after its item was chosen";
    }

    /** Under a window manager: waits until it has framed the window and told its frame. */
    void waitForFrame() const
    {
        ASSERT_TRUE (waitUntil ([&] { return probe->getFrameExtents (window).has_value(); }, stepTimeoutMs))
            << "the window manager never framed the window";
    }

    /** The session state in "standalone.xml" as it is now; null when there is none. */
    std::unique_ptr<juce::XmlElement> readStoredState() const
    {
        return decodeState (juce::PropertiesFile (settingsFile, settingsOptions()).getValue ("filterState"));
    }

    /** The window's place in "standalone.xml" as it is now; (-1, -1) when there is none. */
    juce::Point<int> readStoredPlace() const
    {
        const juce::PropertiesFile settings (settingsFile, settingsOptions());
        return { settings.getIntValue ("windowX", -1), settings.getIntValue ("windowY", -1) };
    }

    /** Waits until the program has written this parameter's value to "standalone.xml". */
    bool waitForStoredParameter (const juce::String& id, double value) const
    {
        return waitUntil ([&]
        {
            const auto state = readStoredState();
            return state != nullptr && readParameters (*state)[id] == value;
        }, stepTimeoutMs);
    }

    juce::File scratch, userFolder, runtimeFolder, settingsFile;
    // The virtual screen's size; a fixture that needs another sets it before SetUp.
    juce::String screenSize { "1280x800" };
    VirtualDisplay display;
    juce::String serverName;
    std::unique_ptr<ScopedProcess> jackServer, windowManager;
    int jackStarts = 0;
    std::unique_ptr<JackLoopClient> loop;
    std::unique_ptr<XDisplayProbe> probe;
    std::unique_ptr<ScopedProcess> application;
    unsigned long window = 0;
};

} // namespace qs::e2e
