// The program on a small disk that fills up under it: what cannot be saved
// is told in the window, written once space returns, and said at quit.
#include "tests/e2e/StandaloneEndToEnd.h"
#include "tests/support/ScopedTmpfs.h"

#include <X11/Xlib.h>

#include <functional>

namespace qs::e2e
{
namespace
{
constexpr auto notSavedTitle = "Not saved";
constexpr juce::int64 diskSize = 6 * 1024 * 1024;

/** The user's data folder (XDG_DATA_HOME) as a small disk of its own. */
class FullDiskEndToEnd : public StandaloneEndToEnd
{
protected:
    void SetUp() override
    {
        StandaloneEndToEnd::SetUp();

        if (HasFatalFailure())
            return;

        disk = std::make_unique<test::ScopedTmpfs> (scratch.getChildFile ("data"), diskSize);

        if (! disk->isMounted())
            GTEST_SKIP() << disk->whyNot();

        ASSERT_TRUE (userFolder.createDirectory().wasOk());
        ASSERT_NO_FATAL_FAILURE (prepareSettings ({}));

        // The messages are closed as a user closes a window. JUCE looks up the
        // atoms of a close request once as it starts and, where no window
        // manager has made them yet, never answers one: made here first, as
        // a desktop's window manager has.
        auto* x = XOpenDisplay (display.name.toRawUTF8());
        ASSERT_NE (x, nullptr);
        XInternAtom (x, "WM_PROTOCOLS", False);
        XInternAtom (x, "WM_DELETE_WINDOW", False);
        XCloseDisplay (x);
    }

    void TearDown() override
    {
        // The program goes before its disk; the disk before the scratch folder.
        application.reset();
        disk.reset();
        StandaloneEndToEnd::TearDown();
    }

    void fillDisk() { ASSERT_TRUE (disk->fillLeaving (0, "filler")); }
    void freeDisk() { ASSERT_TRUE (scratch.getChildFile ("data").getChildFile ("filler").deleteFile()); }

    /** The model in "standalone.xml"; -1 without a state. */
    double savedModel()
    {
        juce::PropertiesFile settings (settingsFile, settingsOptions());
        auto state = decodeState (settings.getValue ("filterState"));
        return state != nullptr ? readParameters (*state)["model"] : -1.0;
    }

    /** Started, with the first session written before the disk fills. */
    void startAndSettle (int run = 1)
    {
        ASSERT_NO_FATAL_FAILURE (startApplication (run));
        ASSERT_TRUE (waitUntil ([&] { return juce::PropertiesFile (settingsFile, settingsOptions()).containsKey ("filterState"); },
                                10000)) << application->readLog();
        ASSERT_EQ (savedModel(), 0.0);
        ASSERT_EQ (readPreference ("showScribbles"), "true");
    }

    /** Turns the model switch and waits until the plate shows the other model. */
    void flipModel()
    {
        ASSERT_TRUE (changesLook (plateArea, [&] { probe->click (onScreen (modelSwitchCentre)); })) << "the switch did not turn";
    }

    /** Quit asked on a full disk: one message, the program still there
        until it is closed, then the end. */
    void expectOneMessageThenTheEnd()
    {
        const auto message = probe->findWindow (notSavedTitle, 10000);
        ASSERT_NE (message, 0UL) << "the quit does not say what was lost\n" << application->readLog();
        EXPECT_TRUE (application->isRunning()) << "ended before the message could be read";
        EXPECT_EQ (probe->findWindows (notSavedTitle).size(), 1);

        probe->requestClose (message);
        ASSERT_TRUE (application->waitForExit (quitTimeoutMs)) << application->readLog();
        EXPECT_EQ (application->getExitCode(), 0) << application->readLog();
    }

    std::unique_ptr<test::ScopedTmpfs> disk;
};
} // namespace

TEST_F (FullDiskEndToEnd, WhatCannotBeSavedIsToldWrittenOnceSpaceReturnsAndSaidAtQuit)
{
    ASSERT_NO_FATAL_FAILURE (startAndSettle());
    EXPECT_TRUE (probe->findWindows (notSavedTitle).isEmpty());

    // The session cannot be written: told once.
    ASSERT_NO_FATAL_FAILURE (fillDisk());
    ASSERT_NO_FATAL_FAILURE (flipModel());
    const auto first = probe->findWindow (notSavedTitle, 15000);
    ASSERT_NE (first, 0UL) << "the full disk is not told\n" << application->readLog();
    EXPECT_EQ (savedModel(), 0.0) << "the old file stays whole";

    probe->requestClose (first);
    ASSERT_TRUE (waitUntil ([&] { return probe->findWindows (notSavedTitle).isEmpty(); }, 5000));

    // Then the preferences cannot be written either: told again, for them.
    ASSERT_TRUE (changesLook (preferencesArea, [&] { chooseBurgerMenuItem (preferencesItem); }))
        << "the preferences window did not show";
    probe->click (onScreen (showScribblesBox));
    EXPECT_NE (probe->findWindow (notSavedTitle, 15000), 0UL) << "the preferences that cannot be written are not told";
    EXPECT_EQ (readPreference ("showScribbles"), "true");

    // Space returns: both files are written within seconds, and the message goes.
    ASSERT_NO_FATAL_FAILURE (freeDisk());
    EXPECT_TRUE (waitUntil ([&] { return readPreference ("showScribbles") == "false"; }, 15000)) << "the preferences are not tried again";
    EXPECT_TRUE (waitUntil ([&] { return savedModel() == 1.0; }, 15000)) << "the session is not tried again";
    EXPECT_TRUE (waitUntil ([&] { return probe->findWindows (notSavedTitle).isEmpty(); }, 10000)) << "the message outlived the failure";

    // The preferences panel lies over the model switch: the menu's item hides it again.
    ASSERT_TRUE (changesLook (preferencesArea, [&] { chooseBurgerMenuItem (preferencesItem); }))
        << "the preferences window did not close";

    // Full again at quit (Ctrl+C): one message, then the end.
    ASSERT_NO_FATAL_FAILURE (fillDisk());
    ASSERT_NO_FATAL_FAILURE (flipModel());
    ASSERT_TRUE (application->sendSignal (SIGINT));
    ASSERT_NO_FATAL_FAILURE (expectOneMessageThenTheEnd());
    EXPECT_EQ (savedModel(), 1.0) << "the last file written stays whole";
}

// The title bar and a logout's SIGTERM quit the same way.
TEST_F (FullDiskEndToEnd, EveryWayOfQuittingSaysWhatCouldNotBeSaved)
{
    const std::pair<const char*, std::function<void()>> ways[] = {
        { "the title bar", [this] { probe->requestClose (window); } },
        { "SIGTERM", [this] { ASSERT_TRUE (application->sendSignal (SIGTERM)); } },
    };
    int run = 0;

    for (const auto& [way, quit] : ways)
    {
        SCOPED_TRACE (way);
        ASSERT_NO_FATAL_FAILURE (startAndSettle (++run));
        ASSERT_NO_FATAL_FAILURE (fillDisk());
        ASSERT_NO_FATAL_FAILURE (flipModel());
        ASSERT_NO_FATAL_FAILURE (quit());
        ASSERT_NO_FATAL_FAILURE (expectOneMessageThenTheEnd());
        ASSERT_NO_FATAL_FAILURE (freeDisk());
    }
}
} // namespace qs::e2e

namespace qs::e2e
{
// A first start on a full disk without its JACK server finds three things to
// say: each is shown alone, and the next one only once it is closed.
TEST_F (FullDiskEndToEnd, StartUpMessagesComeOneAfterTheOther)
{
    loop.reset();
    jackServer.reset();
    ASSERT_NO_FATAL_FAILURE (fillDisk());

    application = std::make_unique<ScopedProcess> (juce::StringArray { QS_APP_PATH }, applicationEnvironment(),
                                                   scratch.getChildFile ("application-first-start.log"));
    window = probe->findWindow (applicationTitle, startTimeoutMs);
    ASSERT_NE (window, 0UL) << application->readLog();

    const juce::StringArray expected { "Qor Sorvalen error", "Audio device", notSavedTitle };
    const auto shown = [&]
    {
        juce::StringArray titles;

        for (const auto& title : expected)
            if (! probe->findWindows (title).isEmpty())
                titles.add (title);

        return titles;
    };

    for (const auto& title : expected)
    {
        SCOPED_TRACE (title);
        const auto message = probe->findWindow (title, 15000);
        ASSERT_NE (message, 0UL) << "shown now: " << shown().joinIntoString (", ") << "\n" << application->readLog();
        // The next one has had the time to come over it, were it to.
        juce::Thread::sleep (500);
        EXPECT_EQ (shown(), juce::StringArray (title)) << "one message covers another";
        probe->requestClose (message);
        ASSERT_TRUE (waitUntil ([&] { return probe->findWindows (title).isEmpty(); }, 5000));
    }

    ASSERT_NO_FATAL_FAILURE (freeDisk());
    ASSERT_TRUE (application->sendSignal (SIGINT));
    ASSERT_TRUE (application->waitForExit (quitTimeoutMs)) << application->readLog();
    EXPECT_EQ (application->getExitCode(), 0);
}
} // namespace qs::e2e
