// Drives the built application as a user would: its own X display and JACK
// server, a user folder and a runtime folder of its own, a signal through its
// JACK ports, SIGINT, SIGTERM or SIGHUP to quit. The output is compared with
// the engine run offline on the same signal.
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
#include <poll.h>
#include <unistd.h>

#include <map>
#include <set>
#include <thread>

namespace
{
using qs::test::encodeState;
using qs::test::findParameter;

constexpr auto applicationTitle = "Qor Sorvalen";
constexpr auto applicationJackClient = "Qor Sorvalen";
constexpr double sampleRate = 44100.0;
constexpr int jackBlockSize = 512;
constexpr int startTimeoutMs = 30000;
constexpr int quitTimeoutMs = 20000;

const juce::StringArray parameterIds { "power", "model", "dry", "wet", "vocal_mod", "compression", "level" };

juce::File makeScratchFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("qs-e2e-" + juce::String (getpid()) + "-", "", false);
    folder.createDirectory();
    return folder;
}

/** An Xvfb server on a free display number, which it reports itself. */
struct VirtualDisplay
{
    std::unique_ptr<ScopedProcess> server;
    juce::String name;

    bool start (const juce::File& logFolder)
    {
        int fds[2];

        if (pipe (fds) != 0)
            return false;

        server = std::make_unique<ScopedProcess> (
            juce::StringArray { "/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset" },
            juce::StringArray {}, logFolder.getChildFile ("xvfb.log"), fds[1]);
        close (fds[1]);

        juce::String number;
        pollfd descriptor { fds[0], POLLIN, 0 };

        while (! number.endsWithChar ('\n') && poll (&descriptor, 1, 10000) > 0)
        {
            char c = 0;

            if (read (fds[0], &c, 1) != 1)
                break;

            number += juce::String::charToString (c);
        }

        close (fds[0]);
        name = ":" + number.trim();
        return number.trim().containsOnly ("0123456789") && number.trim().isNotEmpty();
    }
};

/** The engine as the product's default setup runs it, on the same signal. */
juce::AudioBuffer<float> renderWithEngine (const juce::AudioBuffer<float>& input, int model)
{
    TPublicEffect engine (createQorSorvalen());
    engine.prepare (2, 2, static_cast<float> (sampleRate));
    engine.reset();

    // The catalog's defaults, pushed in catalog order.
    engine.setParameter (QorSorvalen::modelIndex, false, static_cast<float> (model));
    engine.setParameter (QorSorvalen::dryIndex, false, 100.0f);
    engine.setParameter (QorSorvalen::wetIndex, false, 50.0f);
    engine.setParameter (QorSorvalen::vocalModIndex, false, 0.0f);
    engine.setParameter (QorSorvalen::compressionIndex, false, 40.0f);
    engine.setParameter (QorSorvalen::levelIndex, false, 0.0f);
    engine.setActive (1);

    juce::AudioBuffer<float> silence (2, jackBlockSize), scratch (2, jackBlockSize);
    silence.clear();

    // The application has run on silence since it started; let the
    // envelopes settle the same way.
    for (int block = 0; block < static_cast<int> (10.0 * sampleRate) / jackBlockSize; ++block)
    {
        float* outs[] = { scratch.getWritePointer (0), scratch.getWritePointer (1) };
        float* ins[] = { silence.getWritePointer (0), silence.getWritePointer (1) };
        engine.process (outs, ins, jackBlockSize);
    }

    juce::AudioBuffer<float> source (input), output (2, input.getNumSamples());
    output.clear();

    for (int start = 0; start < input.getNumSamples(); start += jackBlockSize)
    {
        const auto count = juce::jmin (jackBlockSize, input.getNumSamples() - start);
        float* outs[] = { output.getWritePointer (0, start), output.getWritePointer (1, start) };
        float* ins[] = { source.getWritePointer (0, start), source.getWritePointer (1, start) };
        engine.process (outs, ins, count);
    }

    return output;
}

/** Tones and noise bursts at changing levels, different on each side, with
    silence around them for the alignment.
*/
juce::AudioBuffer<float> makeTestSignal()
{
    const auto lead = static_cast<int> (0.25 * sampleRate);
    const auto body = static_cast<int> (2.5 * sampleRate);
    const auto tail = static_cast<int> (0.5 * sampleRate);
    juce::AudioBuffer<float> signal (2, lead + body + tail);
    signal.clear();
    juce::Random random (361180);

    for (int i = 0; i < body; ++i)
    {
        const auto t = static_cast<double> (i) / sampleRate;
        const auto envelope = t < 0.8 ? 0.2 : (t < 1.6 ? 0.8 : 0.4);
        const auto burst = (i / 4410) % 3 == 0 ? 0.3 : 0.0;
        const auto left = envelope * (0.6 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t)
                                      + 0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 5100.0 * t))
                          + burst * (random.nextDouble() * 2.0 - 1.0);
        const auto right = envelope * (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * t)
                                       + 0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * 12000.0 * t))
                           + 0.5 * burst * (random.nextDouble() * 2.0 - 1.0);
        signal.setSample (0, lead + i, static_cast<float> (0.9 * left));
        signal.setSample (1, lead + i, static_cast<float> (0.9 * right));
    }

    return signal;
}

/** The lag (0 to maxLag) at which recorded best matches reference, over both channels. */
int findLag (const juce::AudioBuffer<float>& recorded, const juce::AudioBuffer<float>& reference, int maxLag)
{
    auto bestLag = 0;
    auto best = -1.0;

    for (int lag = 0; lag <= maxLag; ++lag)
    {
        double sum = 0.0;

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i + lag < recorded.getNumSamples(); ++i)
                sum += static_cast<double> (recorded.getSample (channel, i + lag)) * reference.getSample (channel, i);

        if (sum > best)
        {
            best = sum;
            bestLag = lag;
        }
    }

    return bestLag;
}

/** RMS of (recorded shifted back by lag) - reference, relative to the RMS of reference. */
double relativeError (const juce::AudioBuffer<float>& recorded, const juce::AudioBuffer<float>& reference, int lag)
{
    double error = 0.0, energy = 0.0;

    for (int channel = 0; channel < 2; ++channel)
    {
        for (int i = 0; i + lag < recorded.getNumSamples(); ++i)
        {
            const auto difference = static_cast<double> (recorded.getSample (channel, i + lag)) - reference.getSample (channel, i);
            error += difference * difference;
            energy += static_cast<double> (reference.getSample (channel, i)) * reference.getSample (channel, i);
        }
    }

    return energy > 0.0 ? std::sqrt (error / energy) : 1.0;
}

juce::PropertiesFile::Options settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.millisecondsBeforeSaving = -1;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

std::unique_ptr<juce::XmlElement> decodeState (const juce::String& base64)
{
    juce::MemoryBlock block;

    if (! block.fromBase64Encoding (base64) || block.getSize() == 0)
        return {};

    return juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
}


std::map<juce::String, double> readParameters (juce::XmlElement& state)
{
    std::map<juce::String, double> values;

    for (const auto& id : parameterIds)
        if (auto* parameter = findParameter (state, id))
            values[id] = parameter->getDoubleAttribute ("user_value");

    return values;
}

/** Counts the distinct colours of a PNG and the share of its commonest one. */
std::pair<int, double> describeImage (const juce::File& png)
{
    const auto image = juce::ImageFileFormat::loadFrom (png);

    if (! image.isValid())
        return { 0, 1.0 };

    std::map<juce::uint32, int> counts;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ++counts[pixels.getPixelColour (x, y).getARGB()];

    auto commonest = 0;

    for (const auto& [colour, count] : counts)
        commonest = juce::jmax (commonest, count);

    return { static_cast<int> (counts.size()), static_cast<double> (commonest) / (image.getWidth() * image.getHeight()) };
}

/** Where the editor's controls are, in the window: the toolbar is 40 high. */
const juce::Point<int> modelSwitchCentre { 103, 111 };
const juce::Point<int> cassetteCentre { 710, 109 };
const juce::Point<int> whiteDryKnobCentre { 208, 122 };
const juce::Rectangle<int> meterArea { 559, 102, 248, 16 };
const juce::Point<int> burgerButtonCentre { 910, 20 };
const juce::Point<int> preferencesItem { 892, 97 };
const juce::Point<int> showScribblesBox { 21, 108 };
const juce::Point<int> exportItem { 885, 237 };
const juce::Point<int> currentStateItem { 805, 237 };
// A spot of the 361 plate with nothing on it, left of the grille.
const juce::Point<int> barePlate { 120, 520 };

/** The reviewed looks of the editor, kept for review beside the documentation. */
juce::File referenceScreenshot (const juce::String& name)
{
    return juce::File (QS_SOURCE_DIR).getChildFile ("docs/screenshots").getChildFile (name + ".png");
}

/** The meter's frames as the installed archive holds them, at their logical size. */
std::vector<juce::Image> loadMeterFrames()
{
    std::vector<juce::Image> frames;
    const auto folder = juce::File (QS_STAGED_SYSTEM_DIR).getChildFile ("assets_box/black_180/meter");
    const auto files = folder.findChildFiles (juce::File::findFiles, false, "*.box");

    if (files.size() != 1)
        return frames;

    juce::ZipFile archive (files.getFirst());
    std::map<int, juce::Image> byNumber;

    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto name = archive.getEntry (i)->filename;

        if (! name.endsWith ("@2x.png") || ! name.upToFirstOccurrenceOf ("@", false, false).containsOnly ("0123456789"))
            continue;

        std::unique_ptr<juce::InputStream> stream (archive.createStreamForEntry (i));
        const auto image = stream != nullptr ? juce::ImageFileFormat::loadFrom (*stream) : juce::Image();

        if (image.isValid())
            byNumber[name.getIntValue()] = image.rescaled (image.getWidth() / 2, image.getHeight() / 2, juce::Graphics::highResamplingQuality);
    }

    for (auto& [number, image] : byNumber)
        frames.push_back (image);

    return frames;
}

/** The frame that looks most like the area of the screenshot. */
int closestFrame (const juce::Image& screenshot, juce::Rectangle<int> area, const std::vector<juce::Image>& frames)
{
    auto best = -1;
    auto bestDistance = std::numeric_limits<double>::max();

    for (size_t index = 0; index < frames.size(); ++index)
    {
        double distance = 0.0;

        for (int y = 0; y < area.getHeight(); ++y)
        {
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto shown = screenshot.getPixelAt (area.getX() + x, area.getY() + y);
                const auto frame = frames[index].getPixelAt (x, y);
                // The frame over the panel: only its opaque parts tell frames apart.
                distance += frame.getFloatAlpha() * (std::abs (shown.getFloatRed() - frame.getFloatRed())
                                                     + std::abs (shown.getFloatGreen() - frame.getFloatGreen())
                                                     + std::abs (shown.getFloatBlue() - frame.getFloatBlue()));
            }
        }

        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = static_cast<int> (index);
        }
    }

    return best;
}

/** A steady tone, for the meter to settle on. */
juce::AudioBuffer<float> makeTone (double seconds, float amplitude)
{
    juce::AudioBuffer<float> tone (2, static_cast<int> (seconds * sampleRate));

    for (int i = 0; i < tone.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            tone.setSample (channel, i, amplitude * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / sampleRate)));

    return tone;
}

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
        ASSERT_TRUE (display.start (scratch)) << display.server->readLog();

        serverName = "qs-e2e-" + juce::String (getpid());
        ASSERT_NO_FATAL_FAILURE (startJackServer());

        probe = XDisplayProbe::open (display.name);
        ASSERT_NE (probe, nullptr);
    }

    /** The named JACK server and the test's own client of it. */
    void startJackServer()
    {
        jackServer = std::make_unique<ScopedProcess> (
            juce::StringArray { "/usr/bin/jackd", "-n", serverName, "-r", "-S", "-t", "2000", "-d", "dummy", "-r", "44100", "-p", juce::String (jackBlockSize) },
            juce::StringArray { "JACK_NO_AUDIO_RESERVATION=1" }, scratch.getChildFile ("jackd-" + juce::String (++jackStarts) + ".log"));

        loop = JackLoopClient::open (serverName, "qs_e2e", 10000);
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
        ASSERT_TRUE (probe->waitForWindowManager (10000)) << windowManager->readLog();
    }

    void TearDown() override
    {
        application.reset();
        windowManager.reset();
        loop.reset();
        jackServer.reset();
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
            juce::Thread::sleep (3000);
    }

    /** Only the test's signal reaches the application, and its output reaches the test. */
    void connectApplication()
    {
        for (int channel = 1; channel <= JackLoopClient::numChannels; ++channel)
        {
            const auto in = juce::String (applicationJackClient) + ":in_" + juce::String (channel);
            const auto out = juce::String (applicationJackClient) + ":out_" + juce::String (channel);
            ASSERT_TRUE (loop->waitForPort (in, startTimeoutMs)) << application->readLog();
            ASSERT_TRUE (loop->waitForPort (out, startTimeoutMs));

            // Only the test's signal reaches the application.
            for (const auto& source : loop->getConnections (in))
                loop->disconnect (source, in);

            ASSERT_TRUE (loop->connect (loop->getSendPortName (channel - 1), in));
            ASSERT_TRUE (loop->connect (out, loop->getReturnPortName (channel - 1)));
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

    /** Compares the window with its reference; with QS_UPDATE_SCREENSHOTS set
        it writes the reference instead, for review. */
    void expectLooksAsReviewed (const juce::String& name)
    {
        const auto shot = captureWindow();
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

        const ScreenshotComparison comparison (shot, juce::ImageFileFormat::loadFrom (reference));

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

    juce::File scratch, userFolder, runtimeFolder, settingsFile;
    VirtualDisplay display;
    juce::String serverName;
    std::unique_ptr<ScopedProcess> jackServer, windowManager;
    int jackStarts = 0;
    std::unique_ptr<JackLoopClient> loop;
    std::unique_ptr<XDisplayProbe> probe;
    std::unique_ptr<ScopedProcess> application;
    unsigned long window = 0;
};
} // namespace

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
