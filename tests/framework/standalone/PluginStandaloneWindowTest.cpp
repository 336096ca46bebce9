/*
 * Drives the standalone window through its whole life on a scratch settings folder: placement,
 * restoring, saving while running, failed writes and quitting. The fixture redirects the platform
 * folders to a temporary one, where the window and the tests meet in a single settings file. A
 * typical test prepares that file, builds a window whose factory returns a StateProcessor, takes
 * the start-up notices, then destroys the window and opens the file again to see what was stored.
 * Destroying the window is what triggers the final save, so the order of reset and reading
 * matters. Notices are shared by the whole process and stay queued until takeAll() empties them.
 * Tests in which the message loop gets stopped run their body in a child process and report
 * through its exit code.
 */
#include "framework/core/FailedAudioProcessor.h"
#include "framework/resources/PlatformFolders.h"
#include "framework/standalone/PluginStandaloneWindow.h"
#include "framework/util/StartupNotices.h"
#include "tests/framework/standalone/StandaloneSettingsFile.h"
#include "tests/support/Display.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedTmpfs.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace
{
using Rect = juce::Rectangle<int>;

/** A stereo processor whose host state is a byte string; it notes what the
    window does to it.
*/
class StateProcessor : public juce::AudioProcessor
{
public:
    // Both buses are stereo and enabled, which is what the first-start test reads back as two
    // input and two output channels.
    StateProcessor()
        : juce::AudioProcessor (BusesProperties()
                                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    const juce::String getName() const override { return "State"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    // The caller owns the editor. hasEditor() answers true, so this has to return a real one; the
    // size is set in its constructor because JUCE expects an editor to have its size by the time
    // construction ends.
    juce::AudioProcessorEditor* createEditor() override
    {
        struct Editor : juce::AudioProcessorEditor
        {
            explicit Editor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) { setSize (320, 240); }
            void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
        };

        return new Editor (*this);
    }

    void getStateInformation (juce::MemoryBlock& destData) override
    {
        // The hook runs before the state is copied, so a test can look at the window at the very
        // moment of a save. It is empty unless a test sets it.
        if (onGetState != nullptr)
            onGetState();

        // Appends the UTF-8 bytes without a terminating null, so the stored byte count equals the
        // length of the text: "saved state" gives 11 bytes.
        destData.append (state.toRawUTF8(), state.getNumBytesAsUTF8());
    }

    void setStateInformation (const void* data, int sizeInBytes) override
    {
        // Counting the calls separates "never restored" from "restored to the same text", which
        // the state string alone could not show.
        ++stateLoads;
        state = juce::String::fromUTF8 (static_cast<const char*> (data), sizeInBytes);
    }

    // A processor that nobody restored still holds this text, so finding it means that no saved
    // state was loaded.
    juce::String state { "fresh state" };
    int stateLoads = 0;
    std::function<void()> onGetState;
};

// Gives the form JUCE's MemoryBlock uses: the byte count, a dot, then the encoded characters.
// Three bytes become "3." and four characters. It is not standard Base64, so other encoders cannot
// stand in for it.
juce::String base64Of (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()).toBase64Encoding();
}

juce::String textOfBase64 (const juce::String& encoded)
{
    juce::MemoryBlock block;
    // A failed decode gives a marker instead of an empty text, so a missing or damaged value shows
    // up plainly in a failed comparison and cannot pass for an empty state.
    return block.fromBase64Encoding (encoded) ? block.toString() : juce::String ("<not base 64>");
}

class PluginStandaloneWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QS_REQUIRE_DISPLAY();

        // Must be in place before a window is built, as it makes the window use the same scratch
        // folder that settingsFile() and openSettings() look in.
        folders = std::make_unique<zt::PlatformFolders::ScopedOverride> (scratch.getFolder(), scratch.getFolder());
    }

    void TearDown() override
    {
        // Notices outlive the window and the test that caused them. Dropping the leftovers lets
        // the next test count its own from zero.
        zt::StartupNotices::takeAll();
    }

    juce::File settingsFile() const
    {
        return qs::test::standaloneSettingsFile (scratch.getFolder());
    }

    // Each call builds a new PropertiesFile that reads from disk, so a test sees what was really
    // written and not values held in memory by an earlier object.
    std::unique_ptr<juce::PropertiesFile> openSettings() const
    {
        return qs::test::openStandaloneSettings (scratch.getFolder());
    }

    // Adds to whatever the file already holds. Saving also creates the folder when it is missing,
    // so an empty set of values still leaves a valid file behind. A failed assertion here returns
    // from this helper alone; the test is marked as failed but carries on.
    void writeSettings (const juce::StringPairArray& values) const
    {
        auto settings = openSettings();

        for (const auto& key : values.getAllKeys())
            settings->setValue (key, values[key]);

        ASSERT_TRUE (settings->save());
    }

    // Looks beside the settings file, without going into subfolders. A folder that does not exist
    // gives an empty list.
    juce::Array<juce::File> rejectedCopies() const
    {
        return settingsFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, "standalone-rejected-*.xml");
    }

    // The factory hands over a bare pointer and the tests never delete it. Where a test keeps that
    // pointer, it may use it only until the window is reset.
    std::unique_ptr<zt::PluginStandaloneWindow> makeWindow (std::function<juce::AudioProcessor*()> factory)
    {
        return std::make_unique<zt::PluginStandaloneWindow> ("Qor Sorvalen", juce::Colour (0xffadd8e6), factory);
    }

    static Rect userArea()
    {
        // The bounding box of the displays' user areas, that is without task bars and docks. With
        // several displays it can include places no screen shows.
        return juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
    }

    // Declared before the override so that it is destroyed after it: the platform folders are
    // switched back before the scratch folder goes away.
    const qs::test::TemporaryFolder scratch { "qs_standalone" };
    std::unique_ptr<zt::PlatformFolders::ScopedOverride> folders;
};

/** Makes a file or folder under the settings folder read-only. Root writes
    through a read-only mode, so for root the settings folder becomes a small
    disk of its own that turns read-only; whyNot says why it could not be
    mounted. */
class ReadOnlySettings
{
public:
    // Construct this before writing anything under the folder, since a file system mounted there
    // hides what the folder held. For an ordinary user nothing is mounted and whyNot stays empty;
    // a test has to skip when it is not.
    explicit ReadOnlySettings (const juce::File& folder)
    {
        if (::geteuid() != 0)
            return;

        disk = std::make_unique<qs::test::ScopedTmpfs> (folder, 256 * 1024);

        if (! disk->isMounted())
            whyNot = disk->whyNot();
    }

    // For root the target is ignored and the whole small disk changes; for others only the
    // target's own mode does. Tests must therefore expect no more than what holds in both cases.
    // Returns whether the change worked.
    bool set (const juce::File& target, bool readOnly)
    {
        return disk != nullptr ? disk->setReadOnly (readOnly) : target.setReadOnly (readOnly);
    }

    juce::String whyNot;

private:
    std::unique_ptr<qs::test::ScopedTmpfs> disk;
};
} // namespace

TEST (PluginStandaloneWindowPlacement, ConstrainsToTheDisplaysUserAreas)
{
    // The three layouts differ in their bounding box: 1280 by 800 for one display, 3200 by 1080
    // side by side, and x from -1000 to 1280 with y from 0 to 800 for the offset pair.
    const juce::Array<Rect> single (Rect (0, 0, 1280, 800));
    const juce::Array<Rect> sideBySide (Rect (0, 0, 1280, 800), Rect (1280, 0, 1920, 1080));
    const juce::Array<Rect> offset (Rect (-1000, 100, 1000, 700), Rect (0, 0, 1280, 800));

    struct Case
    {
        const char* what;
        juce::Array<Rect> areas;
        Rect saved, expected;
    };

    // The size is kept and the corner moves by the least amount. A window 400 wide at x 1100 would
    // end at 1500, past 1280, so x becomes 1280 - 400 = 880. When the window is wider than the
    // area, as with 1500, that sum gives -220 and the left edge wins with 0, which keeps the title
    // bar's start in reach. Sizes are limited to 1 << 24, so adding a position cannot overflow an
    // int. Without displays the area is empty and the corner goes to the origin.
    const Case cases[] = {
        { "inside one display stays", single, { 100, 50, 400, 300 }, { 100, 50, 400, 300 } },
        { "filling the display exactly stays", single, { 0, 0, 1280, 800 }, { 0, 0, 1280, 800 } },
        { "off the right edge moves left", single, { 1100, 50, 400, 300 }, { 880, 50, 400, 300 } },
        { "off the bottom edge moves up", single, { 100, 700, 400, 300 }, { 100, 500, 400, 300 } },
        { "left of the displays goes to their left edge", single, { -50, 50, 400, 300 }, { 0, 50, 400, 300 } },
        { "above the displays goes to their top edge", single, { 100, -20, 400, 300 }, { 100, 0, 400, 300 } },
        { "far away goes to the far corner", single, { 5000, 5000, 400, 300 }, { 880, 500, 400, 300 } },
        { "larger than the displays is pinned left and top", single, { 200, 100, 1500, 900 }, { 0, 0, 1500, 900 } },
        { "across two displays stays", sideBySide, { 1000, 100, 600, 400 }, { 1000, 100, 600, 400 } },
        { "on the second display stays", sideBySide, { 2000, 500, 600, 400 }, { 2000, 500, 600, 400 } },
        // The union misses the strip below the first display: the corner
        // moves inside the bounding rectangle only, so x and y stay.
        { "in the gap under the smaller display stays in the bounding box", sideBySide,
          { 100, 700, 400, 300 }, { 100, 700, 400, 300 } },
        { "display at negative coordinates", offset, { -1200, 50, 400, 300 }, { -1000, 50, 400, 300 } },
        { "negative size becomes empty", single, { 100, 50, -10, -20 }, { 100, 50, 0, 0 } },
        { "no displays at all", {}, { 100, 50, 400, 300 }, { 0, 0, 400, 300 } },
        // Hand-edited values near the int limits are brought into range before any sum.
        { "position near INT_MAX", single, { INT_MAX - 10, INT_MAX - 10, 400, 300 }, { 880, 500, 400, 300 } },
        { "position at INT_MIN", single, { INT_MIN, INT_MIN, 400, 300 }, { 0, 0, 400, 300 } },
        { "size near INT_MAX", single, { 100, 50, INT_MAX, INT_MAX }, { 0, 0, 1 << 24, 1 << 24 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (zt::PluginStandaloneWindow::constrainToUserAreas (c.saved, c.areas), c.expected) << c.what;
}

TEST_F (PluginStandaloneWindowTest, FirstStartCentresTheWindowAndShutdownWritesEveryKey)
{
    StateProcessor* processor = nullptr;
    auto window = makeWindow ([&] { return processor = new StateProcessor(); });

    ASSERT_EQ (window->getProcessor(), processor);
    EXPECT_EQ (processor->getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor->getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor->getSampleRate(), 44100.0);
    EXPECT_EQ (processor->getBlockSize(), 512);
    EXPECT_EQ (processor->wrapperType, juce::AudioProcessor::wrapperType_Standalone);
    EXPECT_EQ (processor->stateLoads, 0);
    EXPECT_NE (dynamic_cast<juce::AudioProcessorEditor*> (window->getContentComponent()), nullptr);
    EXPECT_EQ (window->getName(), "Qor Sorvalen");

    // One pixel of slack covers rounding. If a window 321 wide is centred in 1280 with halves
    // rounded down, x is 479 and its centre 479 + 160 = 639, not 640.
    const auto centre = window->getBounds().getCentre();
    EXPECT_LE (std::abs (centre.x - userArea().getCentreX()), 1);

    // Changed after the window was built, so finding this text in the file proves that the state
    // was taken at shutdown. The position is read first because the window is gone after the
    // reset.
    processor->state = "state at quit";
    const auto position = window->getPosition();
    window.reset();

    auto settings = openSettings();
    // The default of -1 differs from a centred position, so a key that was never written fails the
    // comparison.
    EXPECT_EQ (settings->getIntValue ("windowX", -1), position.x);
    EXPECT_EQ (settings->getIntValue ("windowY", -1), position.y);
    EXPECT_TRUE (settings->containsKey ("windowMaximised"));
    EXPECT_FALSE (settings->getBoolValue ("windowMaximised", true));
    EXPECT_TRUE (settings->containsKey ("audioSetup"));
    EXPECT_EQ (textOfBase64 (settings->getValue ("filterState")), "state at quit");
}

TEST_F (PluginStandaloneWindowTest, NextStartRestoresTheStateAndAClampedPosition)
{
    writeSettings ({});
    {
        auto settings = openSettings();
        settings->setValue ("filterState", base64Of ("saved state"));
        // Far to the right, so that x has to be clamped while y passes through unchanged. With a
        // user area 1280 wide and a window 320 wide, x comes out as 960. This needs displays that
        // end before 3000 plus the window's width.
        settings->setValue ("windowX", 3000);
        settings->setValue ("windowY", 40);
        ASSERT_TRUE (settings->save());
    }

    StateProcessor* processor = nullptr;
    auto window = makeWindow ([&] { return processor = new StateProcessor(); });

    EXPECT_EQ (processor->stateLoads, 1);
    EXPECT_EQ (processor->state, "saved state");
    EXPECT_EQ (window->getX(), userArea().getRight() - window->getWidth());
    EXPECT_EQ (window->getY(), 40);

    // Saving again without a change must give back the state that was loaded; a window that
    // restored nothing would store "fresh state" here.
    window.reset();
    EXPECT_EQ (textOfBase64 (openSettings()->getValue ("filterState")), "saved state");
}

TEST_F (PluginStandaloneWindowTest, AnEmptyStateIsIgnoredAndOneThatDoesNotDecodeIsKeptAndTold)
{
    struct Case
    {
        juce::String stored;
        bool rejected;
    };

    // A byte count beyond what the text holds would size the block to
    // anything; one short of it would drop the state without a word.
    const auto data = juce::MemoryBlock ("a saved state", 13).toBase64Encoding().fromFirstOccurrenceOf (".", true, false);
    // No text and a count of zero both mean that there is no state, and are passed over quietly.
    // The 13 bytes encode to 18 characters, and data starts at the dot, so prefixing another
    // number changes the count alone. 2147483648 is one more than an int can hold, the type in
    // which setStateInformation() takes its size; 12 is one byte short; "12." promises bytes and
    // has no text at all.
    const Case cases[] = {
        { "", false }, { "0.", false },
        { "not base 64 at all", true }, { "99999999999999.AAAA", true }, { "-1.AAAA", true }, { "12.", true },
        { "2147483648" + data, true }, { "0" + data, true }, { "12" + data, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        // Removes the copies kept by the case before, which would otherwise be counted again. That
        // case's window was destroyed at the end of the loop body, so its exit save cannot land in
        // the new folder.
        settingsFile().getParentDirectory().deleteRecursively();
        writeSettings ({});
        {
            auto settings = openSettings();
            settings->setValue ("filterState", c.stored);
            ASSERT_TRUE (settings->save());
        }

        StateProcessor* processor = nullptr;
        auto window = makeWindow ([&] { return processor = new StateProcessor(); });
        EXPECT_EQ (processor->stateLoads, 0);

        // Taken before the message loop gets a chance to run, so the notices are still queued and
        // none has been turned into a message box.
        const auto notices = zt::StartupNotices::takeAll();
        const auto kept = rejectedCopies();
        // These two have to be assertions that stop the test: the block below reads element 0 of
        // both lists.
        ASSERT_EQ (notices.size(), c.rejected ? 1u : 0u);
        ASSERT_EQ (kept.size(), c.rejected ? 1 : 0);

        if (c.rejected)
        {
            EXPECT_TRUE (notices[0].text.startsWith ("The last session could not be restored: its saved data is damaged.")) << notices[0].text;
            EXPECT_TRUE (notices[0].text.contains (kept[0].getFullPathName()));
            // The kept copy must still be a readable properties file holding the rejected text
            // character for character, so that the user's data can be recovered from it.
            EXPECT_EQ (juce::PropertiesFile (kept[0], juce::PropertiesFile::Options()).getValue ("filterState"), c.stored);
        }
    }
}

// Damaged, or more than the properties file's parser may read (it recurses
// once per level and follows document types): kept aside unread and told.
TEST_F (PluginStandaloneWindowTest, AnUnreadableSettingsFileIsKeptToldAndReplacedAtExit)
{
    // Well formed, with 40000 opening tags matched by as many closing ones, so it is the depth
    // that gets the file refused and not a syntax error.
    const auto nested = (juce::String::repeatedString ("<a>", 40000) + juce::String::repeatedString ("</a>", 40000)).toStdString();
    const struct
    {
        const char* what;
        std::string text;
    } cases[] {
        { "cut short", "<PROPERTIES><VALUE name=\"windowX\" val=\"12\"" },
        { "nested 40000 levels", "<PROPERTIES><VALUE name=\"audioSetup\">" + nested + "</VALUE></PROPERTIES>" },
        // Escaped in an attribute: the file is plain, but the stored setup is read as XML again.
        { "a value nested 40000 levels", "<PROPERTIES><VALUE name=\"windowX\" val=\"12\"/><VALUE name=\"audioSetup\" val=\""
                                          + (juce::String::repeatedString ("&lt;a&gt;", 40000) + juce::String::repeatedString ("&lt;/a&gt;", 40000)).toStdString()
                                          + "\"/></PROPERTIES>" },
        { "a document type", "<!DOCTYPE PROPERTIES [<!ENTITY x \"12\">]><PROPERTIES><VALUE name=\"windowX\" val=\"&x;\"/></PROPERTIES>" },
        { "not UTF-8", "<PROPERTIES><VALUE name=\"windowX\" val=\"\xff\"/></PROPERTIES>" },
        // The reader writes a stored element again in a form that crashes on an element after text.
        { "text before an element", "<PROPERTIES><VALUE name=\"audioSetup\"><DEVICESETUP>text<a><b/></a></DEVICESETUP></VALUE></PROPERTIES>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        settingsFile().getParentDirectory().deleteRecursively();
        // The file is written directly here, not through openSettings(), so nothing else creates
        // the folder that the loop has just deleted.
        settingsFile().getParentDirectory().createDirectory();
        // Handled as raw bytes because one case holds 0xff, which is not valid UTF-8 and might not
        // survive a trip through juce::String.
        const juce::MemoryBlock bytes (c.text.data(), c.text.size());
        ASSERT_TRUE (settingsFile().replaceWithData (bytes.getData(), bytes.getSize()));

        {
            // The window lives in a block of its own, so that its exit save has happened when the
            // file is checked after the block.
            auto window = makeWindow ([] { return new StateProcessor(); });
            const auto notices = zt::StartupNotices::takeAll();
            const auto kept = rejectedCopies();
            ASSERT_EQ (notices.size(), 1u);
            ASSERT_EQ (kept.size(), 1);
            EXPECT_TRUE (notices[0].text.startsWith ("The settings of the last session could not be read")) << notices[0].text;
            EXPECT_TRUE (notices[0].text.contains (kept[0].getFullPathName()));
            juce::MemoryBlock keptBytes;
            ASSERT_TRUE (kept[0].loadFileAsData (keptBytes));
            // Compares byte for byte, so a copy that was parsed and written out again would fail
            // even if it meant the same.
            EXPECT_EQ (keptBytes, bytes) << "kept as it was";
        }

        EXPECT_TRUE (openSettings()->containsKey ("windowX")) << "a sound file was written at exit";

        // A second start on the file just written. The count of copies stays at 1, the one from
        // the first start, which shows that the new file was not rejected in its turn.
        auto window = makeWindow ([] { return new StateProcessor(); });
        EXPECT_TRUE (zt::StartupNotices::takeAll().empty()) << "the next start is sound";
        EXPECT_EQ (rejectedCopies().size(), 1);
    }
}

TEST_F (PluginStandaloneWindowTest, AnUnreadableSettingsFileThatCannotBeMovedIsLeftUnreadAndUnsaved)
{
    ReadOnlySettings readOnly (settingsFile().getParentDirectory());

    if (readOnly.whyNot.isNotEmpty())
        GTEST_SKIP() << readOnly.whyNot;

    // Comes after ReadOnlySettings, which for root mounts its disk on this folder; for other users
    // the folder may not exist yet.
    settingsFile().getParentDirectory().createDirectory();
    const auto deep = "<PROPERTIES><VALUE name=\"windowX\">" + juce::String::repeatedString ("<a>", 40000) + "</VALUE></PROPERTIES>";
    ASSERT_TRUE (settingsFile().replaceWithText (deep));
    // The folder is made read-only, not the file, because moving a file away needs write access to
    // the folder that holds it.
    ASSERT_TRUE (readOnly.set (settingsFile().getParentDirectory(), true));

    {
        auto window = makeWindow ([] { return new StateProcessor(); });
        const auto notices = zt::StartupNotices::takeAll();
        ASSERT_EQ (notices.size(), 1u);
        EXPECT_TRUE (notices[0].text.startsWith ("The settings of the last session could not be read")) << notices[0].text;
        EXPECT_TRUE (notices[0].text.contains ("left as it was")) << notices[0].text;
    }

    EXPECT_EQ (settingsFile().loadFileAsString(), deep) << "nothing was written over it at exit";
    EXPECT_TRUE (rejectedCopies().isEmpty());
    // Undone before the fixture ends: an ordinary user cannot delete entries from a read-only
    // folder, so the scratch folder could not be emptied.
    ASSERT_TRUE (readOnly.set (settingsFile().getParentDirectory(), false));
}

TEST_F (PluginStandaloneWindowTest, AReadOnlySettingsFileIsLeftAsItIsAndTold)
{
    ReadOnlySettings readOnly (settingsFile().getParentDirectory());

    if (readOnly.whyNot.isNotEmpty())
        GTEST_SKIP() << readOnly.whyNot;

    juce::StringPairArray values;
    values.set ("windowX", "40");
    values.set ("windowY", "30");
    values.set ("filterState", base64Of ("kept state"));
    writeSettings (values);
    const auto before = settingsFile().loadFileAsString();
    // For an ordinary user only the file is read-only here and its folder stays writable. Renaming
    // a new file over it would then still succeed, so the window has to respect the file's own
    // mode for this test to pass.
    ASSERT_TRUE (readOnly.set (settingsFile(), true));

    StateProcessor* processor = nullptr;
    auto window = makeWindow ([&] { return processor = new StateProcessor(); });
    // Being read-only stops the saving, not the restoring.
    EXPECT_EQ (processor->state, "kept state");

    const auto notices = zt::StartupNotices::takeAll();
    ASSERT_EQ (notices.size(), 1u);
    EXPECT_EQ (notices[0].text, "The settings file is read-only:\n" + settingsFile().getFullPathName()
                                    + "\n\nThe window position, the audio setup and the session will not be saved when Qor Sorvalen quits.");

    // State and position both change, so any save at exit would leave a file that differs from the
    // text taken before.
    processor->state = "changed state";
    window->setTopLeftPosition (200, 100);
    window.reset();
    EXPECT_EQ (settingsFile().loadFileAsString(), before);
    readOnly.set (settingsFile(), false);
}

TEST_F (PluginStandaloneWindowTest, TheDeviceIsClosedBeforeTheStateIsTakenAndTheEditorAfter)
{
    StateProcessor* processor = nullptr;
    auto window = makeWindow ([&] { return processor = new StateProcessor(); });
    ASSERT_NE (window->getDeviceManager(), nullptr);

    int calls = 0;
    bool deviceGone = false, editorAlive = false;
    // The callback needs the plain pointer taken now: unique_ptr::reset() clears window before it
    // runs the destructor, so window is already null when the state is asked for.
    processor->onGetState = [&, closing = window.get()]
    {
        ++calls;
        deviceGone = closing->getDeviceManager() == nullptr;
        // JUCE clears the active editor when the editor is deleted, so a non-null answer means
        // that the editor still exists while the state is taken.
        editorAlive = processor->getActiveEditor() != nullptr;
    };

    // The explicit reset is needed. The callback refers to locals declared after window, which
    // would be gone first if the window were left to the end of the scope.
    window.reset();
    // Exactly one call, because the message loop does not run in this test and so the window's own
    // timed saves cannot add another.
    EXPECT_EQ (calls, 1);
    EXPECT_TRUE (deviceGone);
    EXPECT_TRUE (editorAlive);
}

TEST_F (PluginStandaloneWindowTest, AFailedStartKeepsTheLastGoodState)
{
    {
        auto settings = openSettings();
        settings->setValue ("filterState", base64Of ("last good state"));
        ASSERT_TRUE (settings->save());
    }

    auto window = makeWindow ([] { return new zt::FailedAudioProcessor (std::make_unique<StateProcessor>()); });
    EXPECT_NE (window->getContentComponent(), nullptr);
    window.reset();

    auto settings = openSettings();
    EXPECT_EQ (textOfBase64 (settings->getValue ("filterState")), "last good state");
    // Only the session is held back after a failed start; the window's place is still saved.
    EXPECT_TRUE (settings->containsKey ("windowX"));
}

TEST_F (PluginStandaloneWindowTest, NoProcessorAsksToQuitAndStillBuildsAndClosesTheWindow)
{
    // Quitting stops the message loop for good, so this runs in a process of its own.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    // In the "threadsafe" style the child is the test program started again for this one test, so
    // SetUp() runs there too and the child has its own scratch folder. Expectations failing in the
    // child would not reach the parent, hence the checks are gathered in booleans and folded into
    // the exit code. Without a processor there is no state, so filterState must be absent while
    // the window's place is still written.
    EXPECT_EXIT (
        {
            auto window = makeWindow ([] { return nullptr; });
            const auto quitAsked = juce::MessageManager::getInstance()->hasStopMessageBeenSent();
            const auto noContent = window->getContentComponent() == nullptr && window->getProcessor() == nullptr;
            window.reset();

            auto settings = openSettings();
            const auto written = settings->containsKey ("windowX") && ! settings->containsKey ("filterState");
            settings.reset();
            scratch.getFolder().deleteRecursively(); // _Exit skips the fixture's destructor
            std::_Exit (quitAsked && noContent && written ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
}

// The place kept is the frame's corner: a window manager puts the frame
// where the content was asked to go, so the content comes back where it was.
TEST (PluginStandaloneWindowPlacement, KeepsTheFramesCornerForTheContentsPlace)
{
    struct Case { juce::Point<int> content; juce::BorderSize<int> frame; juce::Point<int> kept; };
    // The border is given as top, left, bottom, right, and the corner is the content's position
    // minus left and top: 101 - 1 = 100 and 57 - 20 = 37. The last case gives 0 - 4 = -4 and 10 -
    // 24 = -14: a corner outside the screen is returned as it is, since clamping belongs to
    // constrainToUserAreas().
    const Case cases[] = {
        { { 101, 57 }, { 20, 1, 1, 1 }, { 100, 37 } }, // a title bar and a thin border
        { { 37, 53 }, {}, { 37, 53 } },                // no window manager: no frame
        { { 0, 10 }, { 24, 4, 4, 4 }, { -4, -14 } },   // a content at the screen's edge
    };

    for (const auto& c : cases)
        EXPECT_EQ (zt::PluginStandaloneWindow::getFramePosition (c.content, c.frame), c.kept) << c.content.toString();
}

// The session, the place and the device setup reach the file while the
// program runs, so a sudden end loses seconds of work, not the session.
TEST_F (PluginStandaloneWindowTest, ChangesAreWrittenWhileTheProgramRuns)
{
    StateProcessor* processor = nullptr;
    auto window = makeWindow ([&] { return processor = new StateProcessor(); });
    ASSERT_NE (processor, nullptr);

    processor->state = "changed while running";
    // The two offsets differ, so mixing up x and y would show. The position is read back from the
    // window afterwards instead of being computed, as the window may not end up exactly where it
    // was asked to go.
    window->setTopLeftPosition (window->getX() + 13, window->getY() + 7);
    const auto moved = window->getPosition();
    ASSERT_TRUE (window->writeSettingsIfChanged());
    EXPECT_FALSE (window->writeSettingsIfChanged()) << "nothing changed since";

    {
        auto settings = openSettings();
        EXPECT_EQ (textOfBase64 (settings->getValue ("filterState")), "changed while running");
        EXPECT_EQ (settings->getIntValue ("windowX", -1), moved.x);
        EXPECT_EQ (settings->getIntValue ("windowY", -1), moved.y);
        EXPECT_TRUE (settings->containsKey ("audioSetup"));
    }

    // Left alone, a change is written by the window itself within a few seconds.
    processor->state = "changed and left";
    // Saving by itself depends on the message loop, so the loop has to run while the file is
    // polled. The 10000 ms are an upper limit; the wait ends as soon as the new state is found.
    ASSERT_TRUE (qs::test::runMessageLoopUntil ([this]
    {
        return textOfBase64 (openSettings()->getValue ("filterState")) == "changed and left";
    }, 10000));

}

namespace
{
/** The settings folder as a small disk of its own, to fill; whyNot says why it could not be mounted. */
struct SmallSettingsDisk
{
    // The disk is mounted before anything is put in the folder, and hides what was there. free()
    // gives the space back by deleting .filler, so that name must stay the one fillLeaving()
    // writes to.
    explicit SmallSettingsDisk (const juce::File& folder)
        : disk (std::make_unique<qs::test::ScopedTmpfs> (folder, 256 * 1024)), filler (folder.getChildFile (".filler"))
    {
        if (! disk->isMounted())
            whyNot = disk->whyNot();
    }

    bool fill() { return disk->fillLeaving (0); }
    bool free() { return filler.deleteFile(); }

    std::unique_ptr<qs::test::ScopedTmpfs> disk;
    juce::File filler;
    juce::String whyNot;
};

juce::String writeMessageText (zt::PluginStandaloneWindow& window)
{
    return window.getMessages().getText ("writing");
}
} // namespace

// A full disk is told once in the window, naming the file and why; the
// session is written again as soon as there is space, and the message goes.
TEST_F (PluginStandaloneWindowTest, AFullDiskIsToldOnceAndTheMessageGoesWhenWritingWorksAgain)
{
    // Declared before the window so that it outlives it: the save made when the window closes
    // still finds the small disk mounted.
    SmallSettingsDisk disk (settingsFile().getParentDirectory());

    if (disk.whyNot.isNotEmpty())
        GTEST_SKIP() << disk.whyNot;

    StateProcessor* processor = nullptr;
    auto window = makeWindow ([&] { return processor = new StateProcessor(); });
    // Where no audio device opens the window says so first; that is not what this is about.
    qs::test::runMessageLoopFor (300);
    // Boxes are shown one at a time, so a message about the audio device left open would keep the
    // one about writing from coming up.
    window->getMessages().withdraw ("device");
    processor->state = "before the disk filled";
    // A good save first, so that the file has known contents to compare with once the disk is
    // full.
    ASSERT_TRUE (window->writeSettingsIfChanged());
    EXPECT_TRUE (window->describeWriteFailures().isEmpty());

    ASSERT_TRUE (disk.fill());
    processor->state = "changed on a full disk";
    // No save is called for here; the window has to notice the change, try to write it and tell
    // the user by itself.
    ASSERT_TRUE (qs::test::runMessageLoopUntil ([&] { return window->getMessages().isUp ("writing"); }, 10000)) << "not told";

    const auto text = writeMessageText (*window);
    EXPECT_TRUE (text.contains ("\"standalone.xml\": the disk is full.\n" + settingsFile().getFullPathName())) << text;
    EXPECT_EQ (textOfBase64 (openSettings()->getValue ("filterState")), "before the disk filled") << "the old file stays whole";

    // Closed by the user: the retries that keep failing do not bring it back.
    window->getMessages().getAlert ("writing")->exitModalState (0);
    qs::test::runMessageLoopFor (3 * 1000);
    // Checks the queue as well as the screen, since a message waiting for its turn would come back
    // later.
    EXPECT_FALSE (window->getMessages().isUp ("writing") || window->getMessages().isWaiting ("writing"));
    EXPECT_FALSE (window->describeWriteFailures().isEmpty()) << "still failing";

    ASSERT_TRUE (disk.free());
    // The state is not touched again after the space returns, so the change refused earlier must
    // have been kept pending and tried again.
    ASSERT_TRUE (qs::test::runMessageLoopUntil ([&]
    {
        return textOfBase64 (openSettings()->getValue ("filterState")) == "changed on a full disk";
    }, 10000)) << "not written once space returned";
    // Once the failure is cleared, the next one counts as new. That is why the message may come up
    // again below although the user closed it before.
    ASSERT_TRUE (qs::test::runMessageLoopUntil ([&] { return window->describeWriteFailures().isEmpty(); }, 3000));

    // A new failure after writing worked is told again, and its message goes by itself.
    ASSERT_TRUE (disk.fill());
    processor->state = "changed on a full disk again";
    ASSERT_TRUE (qs::test::runMessageLoopUntil ([&] { return window->getMessages().isUp ("writing"); }, 10000));
    ASSERT_TRUE (disk.free());
    // This time nobody closes the box: the window must take it down itself once a write succeeds.
    EXPECT_TRUE (qs::test::runMessageLoopUntil ([&] { return ! window->getMessages().isUp ("writing"); }, 10000))
        << "the message outlived the failure";
}

// At quit a write that fails is said once, and the program ends when that
// message is closed. Quitting stops the message loop for good, so this runs
// in a process of its own.
TEST_F (PluginStandaloneWindowTest, AQuitWhoseWriteFailsSaysSoOnceAndThenEnds)
{
    // The probe finds out whether a disk can be mounted and is unmounted at the end of the if
    // statement, before the child mounts its own. The skip is decided out here because one inside
    // the child would not count for the test.
    if (SmallSettingsDisk probe (settingsFile().getParentDirectory()); probe.whyNot.isNotEmpty())
        GTEST_SKIP() << probe.whyNot;

    GTEST_FLAG_SET (death_test_style, "threadsafe");

    // The text is read straight after requestQuit(), with no loop running in between, so the
    // message must already be up when that call returns. The quit is held back until the box is
    // closed; only then may the stop message be sent. The window goes before the disk, so its
    // closing save still meets the full disk. The line on stderr shows which of the four
    // conditions failed, as the exit code merges them.
    EXPECT_EXIT (
        {
            auto disk = std::make_unique<SmallSettingsDisk> (settingsFile().getParentDirectory());
            StateProcessor* processor = nullptr;
            auto window = makeWindow ([&] { return processor = new StateProcessor(); });
            disk->fill();
            processor->state = "changed on a full disk";

            window->requestQuit();
            const auto text = writeMessageText (*window);
            const auto heldBack = ! juce::MessageManager::getInstance()->hasStopMessageBeenSent();
            const auto told = text.contains ("\"standalone.xml\": the disk is full.")
                              && text.contains ("lost when Qor Sorvalen quits");
            const auto alone = juce::ModalComponentManager::getInstance()->getNumModalComponents() == 1;

            window->getMessages().getAlert ("writing")->exitModalState (0);
            qs::test::runMessageLoopUntil ([] { return juce::MessageManager::getInstance()->hasStopMessageBeenSent(); }, 5000);
            const auto ended = juce::MessageManager::getInstance()->hasStopMessageBeenSent();

            window.reset();
            disk.reset();
            scratch.getFolder().deleteRecursively(); // _Exit skips the fixture's destructor
            std::fprintf (stderr, "held back %d, told %d, alone %d, ended %d: %s\n", heldBack, told, alone, ended, text.toRawUTF8());
            std::_Exit (heldBack && told && alone && ended ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
}

// The window's messages wait for the editor's start-up messages and for each
// other: one box at a time, in the order they came, each readable.
TEST_F (PluginStandaloneWindowTest, StartUpMessagesComeOneAfterTheOther)
{
    // Posted before the window exists, as start-up code would do; the window picks the notices up
    // when it is built.
    zt::StartupNotices::post ("First notice", "first");
    zt::StartupNotices::post ("Second notice", "second");
    auto window = makeWindow ([] { return new StateProcessor(); });

    // What the editor content shows at its start is up before the window's notices.
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, "Editor message", "the editor's", "OK", nullptr);

    juce::StringArray seen;
    auto* modals = juce::ModalComponentManager::getInstance();

    // Each round waits for a box, notes its title and closes it. The loop ends when a second
    // passes without a new one, so the number of boxes need not be known beforehand.
    for (;;)
    {
        if (! qs::test::runMessageLoopUntil ([&] { return modals->getNumModalComponents() > 0; }, 1000))
            break;

        // Three wait intervals give a box that ignores its turn the time to appear on top of the
        // current one, which the count that follows would catch.
        qs::test::runMessageLoopFor (3 * zt::WindowMessages::waitIntervalMs);
        ASSERT_EQ (modals->getNumModalComponents(), 1) << "one box covers another after " << seen.joinIntoString (", ");
        auto* alert = dynamic_cast<juce::AlertWindow*> (modals->getModalComponent (0));
        ASSERT_NE (alert, nullptr);
        seen.add (alert->getName());
        alert->exitModalState (0);
    }

    // Where no audio device opens, what the window says about that comes last.
    ASSERT_GE (seen.size(), 3);
    EXPECT_EQ (juce::StringArray (seen.begin(), 3), juce::StringArray ("Editor message", "First notice", "Second notice"));

    // A fourth box depends on whether the machine has an audio device. If there is one, it must be
    // the device message and the last.
    if (seen.size() > 3)
    {
        EXPECT_EQ (juce::StringArray (seen.begin() + 3, seen.size() - 3), juce::StringArray ("Audio device"));
    }
}

// A folder that turns read-only is named as such, not as a full disk.
TEST_F (PluginStandaloneWindowTest, ASettingsFolderThatCannotBeWrittenIsNamedSo)
{
    ReadOnlySettings readOnly (settingsFile().getParentDirectory());

    if (readOnly.whyNot.isNotEmpty())
        GTEST_SKIP() << readOnly.whyNot;

    StateProcessor* processor = nullptr;
    auto window = makeWindow ([&] { return processor = new StateProcessor(); });
    // Proves that the file could be written before the folder changes. The folder turns read-only
    // only once the window is running, so this covers a failed save and not the start-up notice.
    ASSERT_TRUE (window->writeSettingsIfChanged());
    ASSERT_TRUE (readOnly.set (settingsFile().getParentDirectory(), true));

    processor->state = "changed on a read-only disk";
    // False stands for "nothing to write" as well as for "the write failed";
    // describeWriteFailures() tells the two apart.
    EXPECT_FALSE (window->writeSettingsIfChanged());
    EXPECT_EQ (window->describeWriteFailures(),
               "The session, the window position and the audio setup cannot be saved in \"standalone.xml\": "
               "the file or its folder cannot be written.\n" + settingsFile().getFullPathName());

    ASSERT_TRUE (readOnly.set (settingsFile().getParentDirectory(), false));
    // The state has not changed since the refused write, so true here means that the failed change
    // was still pending and was not marked as saved.
    EXPECT_TRUE (window->writeSettingsIfChanged());
    EXPECT_TRUE (window->describeWriteFailures().isEmpty());
}
