// The audio-settings dialog over a real JACK device: a dummy JACK server of
// the test's own, the window in this process under Xvfb.
#include "framework/core/PluginCore.h"
#include "framework/resources/PlatformFolders.h"
#include "framework/standalone/JackConsoleMessages.h"
#include "framework/standalone/PluginStandaloneWindow.h"
#include "framework_ui/SmartAudioDeviceSelector.h"
#include "tests/e2e/ScopedProcess.h"
#include "tests/framework/core/SetupTestSupport.h"
#include "tests/framework/standalone/StandaloneSettingsFile.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Display.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
// The server is started with these two values and the dialog test compares the panel's texts with
// them, so "44100 Hz" and "256 samples" follow from here.
constexpr int jackRate = 44100;
constexpr int jackBlockSize = 256;

/** A stereo processor that takes MIDI and shows nothing. */
juce::AudioProcessor* makeStereoProcessor()
{
    auto* processor = new qs::test::TestProcessor();
    processor->enableAllBuses();
    return processor;
}

/** Every combo box inside the component. */
juce::Array<juce::ComboBox*> comboBoxesIn (juce::Component& component)
{
    // The search goes depth first: a box is added before the boxes nested in its sibling's
    // children, and the component passed in is not itself tested, just what lies below it.
    juce::Array<juce::ComboBox*> found;

    for (auto* child : component.getChildren())
    {
        if (auto* box = dynamic_cast<juce::ComboBox*> (child))
            found.add (box);

        found.addArray (comboBoxesIn (*child));
    }

    return found;
}

// The texts stand in item order, so a position found in this list can be handed to
// setSelectedItemIndex().
juce::StringArray itemsOf (const juce::ComboBox& box)
{
    juce::StringArray items;

    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (box.getItemText (i));

    return items;
}

/** The first combo box inside the component that passes, or null. */
template <typename Predicate>
juce::ComboBox* boxWhere (juce::Component& component, Predicate&& passes)
{
    for (auto* box : comboBoxesIn (component))
        if (passes (*box))
            return box;

    return nullptr;
}

juce::ComboBox* boxWithItem (juce::Component& component, const juce::String& item)
{
    return boxWhere (component, [&] (const juce::ComboBox& box) { return itemsOf (box).contains (item); });
}

/** The items of the first combo box inside the component whose text passes, or none. */
template <typename Predicate>
juce::StringArray itemsOfBoxShowing (juce::Component& component, Predicate&& passes)
{
    const auto* box = boxWhere (component, [&] (const juce::ComboBox& b) { return passes (b.getText()); });
    return box != nullptr ? itemsOf (*box) : juce::StringArray();
}

/** The text of the first combo box inside the component whose text passes, or nothing. */
template <typename Predicate>
juce::String textOfBoxShowing (juce::Component& component, Predicate&& passes)
{
    const auto* box = boxWhere (component, [&] (const juce::ComboBox& b) { return passes (b.getText()); });
    return box != nullptr ? box->getText() : juce::String();
}

/** The product's processor as the window runs it, fed a sine on the audio
    thread; it keeps what the blocks beyond the prepared size did: the heap
    allocations of the audio thread from one such block to the next, and
    whether each came out whole (finite, and sounding to its end). */
class SineThroughProductProbe : public qs::test::TestProcessor
{
public:
    SineThroughProductProbe() : product (createPluginFilter())
    {
        enableAllBuses();
    }

    void prepareToPlay (double rate, int size) override
    {
        product->setPlayConfigDetails (2, 2, rate, size);
        product->prepareToPlay (rate, size);
        preparedSize = size;
    }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        const auto allocations = qs::test::allocationsOnThisThread();
        const auto size = buffer.getNumSamples();

        // What the thread did since the previous large block started: that
        // block's processing and the device's and player's code around it.
        if (previousWasLarge)
            largeBlockAllocations += allocations - previousAllocations;

        previousAllocations = allocations;
        previousWasLarge = size > preparedSize;

        for (int i = 0; i < size; ++i)
        {
            const auto value = 0.25f * std::sin (phase);
            phase = std::fmod (phase + 0.0627f, juce::MathConstants<float>::twoPi);

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                buffer.setSample (channel, i, value);
        }

        product->processBlock (buffer, midi);

        if (size <= preparedSize)
            return;

        // Whole: the last 64 samples of the block still carry the sine.
        auto tail = 0.0f;
        auto finite = true;

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            for (int i = 0; i < size; ++i)
                finite = finite && std::isfinite (buffer.getSample (channel, i));

            tail = juce::jmax (tail, buffer.getMagnitude (channel, size - 64, 64));
        }

        ++largeBlocks;

        if (! finite || tail < 0.05f)
            ++brokenLargeBlocks;
    }

    bool runsTheProduct() const { return dynamic_cast<zt::PluginCore*> (product.get()) != nullptr; }

    std::atomic<int> largeBlocks { 0 }, brokenLargeBlocks { 0 };
    std::atomic<long> largeBlockAllocations { 0 };

private:
    std::unique_ptr<juce::AudioProcessor> product;
    int preparedSize = 0;
    float phase = 0.0f;
    long previousAllocations = 0;
    bool previousWasLarge = false;
};

/** Runs jack_bufsize against the test's server; true when it set the size. */
bool setServerBufferSize (int size)
{
    juce::ChildProcess bufsize;
    return bufsize.start (juce::StringArray { "jack_bufsize", juce::String (size) })
           && bufsize.waitForProcessToFinish (10000) && bufsize.getExitCode() == 0;
}

class AudioSettingsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QS_REQUIRE_DISPLAY();

        folders = std::make_unique<zt::PlatformFolders::ScopedOverride> (scratch.getFolder(), scratch.getFolder());

        // ctest runs every case in a process of its own: the JACK client of
        // this process talks to this server only.
        const auto serverName = "qs-dialog-" + juce::String (getpid());
        jackServer = std::make_unique<ScopedProcess> (
            juce::StringArray { "/usr/bin/jackd", "-n", serverName, "-r", "-S", "-t", "2000", "-d", "dummy",
                                "-r", juce::String (jackRate), "-p", juce::String (jackBlockSize) },
            juce::StringArray { "JACK_NO_AUDIO_RESERVATION=1" }, scratch.getChildFile ("jackd.log"));

        juce::ChildProcess wait;
        ASSERT_TRUE (wait.start (juce::StringArray { "jack_wait", "-s", serverName, "-w", "-t", "10" }));
        ASSERT_TRUE (wait.waitForProcessToFinish (15000));
        ASSERT_EQ (wait.getExitCode(), 0u) << jackServer->readLog();

        setenv ("JACK_DEFAULT_SERVER", serverName.toRawUTF8(), 1);
        setenv ("JACK_NO_START_SERVER", "1", 1);
        writeJackSetup();

        window = std::make_unique<zt::PluginStandaloneWindow> ("Qor Sorvalen", juce::Colour (0xffadd8e6),
                                                               [] { return makeStereoProcessor(); });
        auto* device = window->getDeviceManager()->getCurrentAudioDevice();
        ASSERT_NE (device, nullptr) << jackServer->readLog();
        ASSERT_EQ (device->getTypeName(), "JACK");
    }

    // The window goes first, so its JACK client closes while the server still runs, and the short
    // message loop delivers what the closing has posted. This also runs after a skipped SetUp() or
    // a test that has already reset a pointer; resetting an empty one does nothing.
    void TearDown() override
    {
        window.reset();
        qs::test::runMessageLoopFor (50);
        jackServer.reset();
    }

    juce::File settingsFile() const
    {
        return qs::test::standaloneSettingsFile (scratch.getFolder());
    }

    std::unique_ptr<juce::PropertiesFile> openSettings() const
    {
        return qs::test::openStandaloneSettings (scratch.getFolder());
    }

    // Stores the element in the form AudioDeviceManager reads its saved state from. It has to be
    // saved before the window exists, since the window reads the settings when it starts.
    void writeJackSetup() const
    {
        juce::XmlElement audioSetup ("DEVICESETUP");
        audioSetup.setAttribute ("deviceType", "JACK");
        audioSetup.setAttribute ("audioOutputDeviceName", "system");
        audioSetup.setAttribute ("audioInputDeviceName", "system");
        auto settings = openSettings();
        settings->setValue ("audioSetup", &audioSetup);
        ASSERT_TRUE (settings->save());
    }

    // Returns nullptr both when no dialog opened and when its content is of another type, so a
    // caller asserts on the result before using it. The selector stays owned by the dialog.
    zt::SmartAudioDeviceSelector* openDialog()
    {
        window->showAudioSettingsDialog (window.get(), nullptr);
        auto* dialog = window->getAudioSettingsDialog();
        return dialog != nullptr ? dynamic_cast<zt::SmartAudioDeviceSelector*> (dialog->getContentComponent()) : nullptr;
    }

    // Members are destroyed in reverse order, so the folder declared first outlives the window and
    // the server, whose settings and log lie in it.
    const qs::test::TemporaryFolder scratch { "qs_audio_settings" };
    std::unique_ptr<zt::PlatformFolders::ScopedOverride> folders;
    std::unique_ptr<ScopedProcess> jackServer;
    std::unique_ptr<zt::PluginStandaloneWindow> window;
};
} // namespace

TEST_F (AudioSettingsDialogTest, ListsTheJackDeviceWithTheServersRateAndBufferSize)
{
    auto* selector = openDialog();
    ASSERT_NE (selector, nullptr);

    auto* dialog = window->getAudioSettingsDialog();
    EXPECT_EQ (dialog->getName(), "Audio Settings");
    EXPECT_TRUE (dialog->isCurrentlyModal());
    EXPECT_FALSE (dialog->isResizable());
    EXPECT_EQ (selector->getWidth(), 500) << dialog->getBounds().toString();
    EXPECT_LE (selector->getHeight(), 450);

    auto* types = boxWithItem (*selector, "JACK");
    ASSERT_NE (types, nullptr);
    EXPECT_EQ (types->getText(), "JACK");

    auto* outputs = boxWithItem (*selector, "system");
    ASSERT_NE (outputs, nullptr);
    EXPECT_EQ (outputs->getText(), "system");

    // JACK runs at the server's one rate and one buffer size.
    const auto rateItems = itemsOfBoxShowing (*selector, [] (const juce::String& text) { return text.endsWith (" Hz"); });
    EXPECT_EQ (rateItems, juce::StringArray (juce::String (jackRate) + " Hz"));

    const auto bufferItems = itemsOfBoxShowing (*selector, [] (const juce::String& text) { return text.contains ("samples"); });
    ASSERT_EQ (bufferItems.size(), 1);
    EXPECT_TRUE (bufferItems[0].startsWith (juce::String (jackBlockSize) + " samples")) << bufferItems[0];

    // Asked again, the open dialog comes forward instead of a second one.
    window->showAudioSettingsDialog (window.get(), nullptr);
    EXPECT_EQ (window->getAudioSettingsDialog(), dialog);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);
}

TEST_F (AudioSettingsDialogTest, AChangeMadeInItReachesTheDeviceManagerAndTheSettingsFile)
{
    auto* selector = openDialog();
    ASSERT_NE (selector, nullptr);

    auto* types = boxWithItem (*selector, "ALSA");
    ASSERT_NE (types, nullptr);
    // The synchronous notification runs the box's change handler inside this call, so the device
    // manager can be checked on the next line without a message loop.
    types->setSelectedItemIndex (itemsOf (*types).indexOf ("ALSA"), juce::sendNotificationSync);
    EXPECT_EQ (window->getDeviceManager()->getCurrentAudioDeviceType(), "ALSA");

    // The panel follows the change, and the height still fits.
    EXPECT_EQ (boxWithItem (*selector, "JACK")->getText(), "ALSA");
    EXPECT_LE (selector->getHeight(), 450);

    // Closing the window writes the audio setup, so the file is read after that.
    window.reset();
    const auto saved = openSettings()->getXmlValue ("audioSetup");
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("deviceType"), "ALSA");
}

TEST_F (AudioSettingsDialogTest, QuittingWithTheDialogOpenClosesItBeforeTheDevices)
{
    auto* selector = openDialog();
    ASSERT_NE (selector, nullptr);
    // A SafePointer turns null when its component is deleted, so it can still be compared after
    // the window is gone.
    const juce::Component::SafePointer<juce::Component> dialog (window->getAudioSettingsDialog());

    window.reset();
    // No message has been dispatched since the reset, so the dialog must have been deleted during
    // the window's destruction and not by a later callback.
    EXPECT_EQ (dialog, nullptr);

    qs::test::runMessageLoopFor (100);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (settingsFile().existsAsFile());
}

// Probing the device types without a running server makes libjack complain
// on stderr; the terminal sees that only when JACK is the chosen type.
TEST (JackConsoleMessages, LibjackSpeaksOnlyWhenJackIsChosen)
{
    const qs::test::TemporaryFolder scratch { "qs_jack_messages" };
    // libjack says nothing about a missing server of another name: the
    // default server is the one that is looked for.
    unsetenv ("JACK_DEFAULT_SERVER");
    setenv ("JACK_NO_START_SERVER", "1", 1);

    // Runs one device scan with file descriptor 2 pointing at a file and returns what was written
    // there. Working on the descriptor also catches output that a C library writes by itself.
    const auto stderrOfScan = [&] (bool jackChosen)
    {
        const auto capture = scratch.getChildFile (jackChosen ? "chosen.txt" : "not-chosen.txt");
        // Text still buffered from before must go to the old target. The second flush, after the
        // scan, puts the scan's own text into the file before the descriptor is switched back.
        std::fflush (stderr);
        const auto saved = dup (STDERR_FILENO);
        const auto file = open (capture.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2 (file, STDERR_FILENO);

        zt::JackConsoleMessages::install (jackChosen);
        std::unique_ptr<juce::AudioIODeviceType> jack (juce::AudioIODeviceType::createAudioIODeviceType_JACK());
        jack->scanForDevices();

        std::fflush (stderr);
        dup2 (saved, STDERR_FILENO);
        close (file);
        close (saved);
        return capture.loadFileAsString();
    };

    // The scan with JACK chosen comes first, because silence in the other case means something
    // only once libjack is known to complain on this machine.
    const auto shown = stderrOfScan (true);

    if (! zt::JackConsoleMessages::isInstalled())
        GTEST_SKIP() << "libjack is not installed";

    if (shown.isEmpty())
        GTEST_SKIP() << "a default JACK server runs on this machine";

    EXPECT_TRUE (shown.contains ("Cannot connect to server")) << shown;
    EXPECT_EQ (stderrOfScan (false), "");
}

// The device manager's broadcast from JACK's shutdown thread reaches JUCE's
// own reaction (the panel is rebuilt) and the height fitting alike.
TEST_F (AudioSettingsDialogTest, AServerThatGoesAwayRebuildsTheOpenPanel)
{
    auto* selector = openDialog();
    ASSERT_NE (selector, nullptr);
    const juce::Component::SafePointer<juce::Component> watch (selector);

    const auto showsTheServersRate = [&]
    {
        const auto rate = juce::String (jackRate) + " Hz";
        return textOfBoxShowing (*selector, [&] (const juce::String& text) { return text == rate; }).isNotEmpty();
    };

    const auto fitted = [&]
    {
        juce::Array<juce::Rectangle<int>> bounds;

        for (auto* child : selector->getChildren())
            bounds.add (child->getBounds());

        return zt::SmartAudioDeviceSelector::fittedHeight (bounds);
    };

    ASSERT_TRUE (showsTheServersRate());
    const auto heightWithServer = selector->getHeight();

    jackServer.reset();

    ASSERT_TRUE (qs::test::runMessageLoopUntil ([&] { return watch == nullptr || ! showsTheServersRate(); }, 10000));
    ASSERT_NE (watch, nullptr);
    // The panel lays itself out again after its lists change, on a later message.
    qs::test::runMessageLoopUntil ([&] { return watch == nullptr || selector->getHeight() < heightWithServer; }, 5000);
    ASSERT_NE (watch, nullptr);
    EXPECT_LT (selector->getHeight(), heightWithServer) << "the channel lists are gone";
    EXPECT_EQ (selector->getHeight(), fitted());
}

// JUCE's JACK device runs on at a buffer size set from outside without a
// word: the open dialog still shows the device as it is, and once closed its
// watch goes with it.
TEST_F (AudioSettingsDialogTest, TheOpenDialogFollowsABufferSizeTheServerChanges)
{
    auto* selector = openDialog();
    ASSERT_NE (selector, nullptr);
    const juce::Component::SafePointer<juce::Component> watch (selector);

    const auto bufferText = [&] { return textOfBoxShowing (*selector, [] (const juce::String& text) { return text.contains ("samples"); }); };

    ASSERT_TRUE (bufferText().startsWith (juce::String (jackBlockSize) + " samples")) << bufferText();
    ASSERT_TRUE (setServerBufferSize (jackBlockSize / 2)) << jackServer->readLog();

    EXPECT_TRUE (qs::test::runMessageLoopUntil ([&] { return watch == nullptr || bufferText().startsWith ("128 samples"); }, 10000));
    ASSERT_NE (watch, nullptr);
    EXPECT_TRUE (bufferText().startsWith ("128 samples")) << bufferText();
    EXPECT_EQ (window->getDeviceManager()->getCurrentAudioDevice()->getCurrentBufferSizeSamples(), jackBlockSize / 2);
}

// A server whose buffer grows beyond the size the program was prepared with
// calls back with the larger blocks at once, without preparing again.
TEST_F (AudioSettingsDialogTest, ABufferLargerThanPreparedKeepsTheAudioWholeAndAllocatesNothing)
{
    QS_REQUIRE_ALLOCATION_COUNTER();

    SineThroughProductProbe* probe = nullptr;
    window.reset();
    // The product as installed, so that its resources load.
    folders.reset();
    folders = std::make_unique<zt::PlatformFolders::ScopedOverride> (scratch.getFolder(), juce::File (QS_STAGE_DIR "/share"));
    window = std::make_unique<zt::PluginStandaloneWindow> ("Qor Sorvalen", juce::Colour (0xffadd8e6),
                                                           [&] { return probe = new SineThroughProductProbe(); });
    ASSERT_NE (window->getDeviceManager()->getCurrentAudioDevice(), nullptr) << jackServer->readLog();
    ASSERT_TRUE (probe->runsTheProduct());

    // JACK calls back only while a port of the program is connected.
    juce::ChildProcess connect;
    ASSERT_TRUE (connect.start (juce::StringArray { "jack_connect", "Qor Sorvalen:out_1", "system:playback_1" }));
    ASSERT_TRUE (connect.waitForProcessToFinish (10000));

    ASSERT_TRUE (setServerBufferSize (2048)) << jackServer->readLog();
    ASSERT_TRUE (qs::test::runMessageLoopUntil ([&] { return probe->largeBlocks.load() >= 20; }, 20000)) << probe->largeBlocks.load();

    EXPECT_EQ (probe->brokenLargeBlocks.load(), 0);
    EXPECT_EQ (probe->largeBlockAllocations.load(), 0);
}
