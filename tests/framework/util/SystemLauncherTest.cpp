#include "framework/util/SystemLauncher.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <unistd.h>

namespace
{
/** The children of this process that have ended and not been waited for. */
int countDefunctChildren()
{
    int count = 0;

    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
    {
        if (! entry.getFileName().containsOnly ("0123456789"))
            continue;

        // "pid (name) state ppid ...": the name may hold spaces, the rest follows its last ')'.
        const auto stat = entry.getChildFile ("stat").loadFileAsString();
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", {});

        if (fields.size() > 1 && fields[0] == "Z" && fields[1].getIntValue() == getpid())
            ++count;
    }

    return count;
}

/** xdg-open replaced, for the test's time, by a stand-in on the PATH that
    exits as asked, at once or after running for a while as a viewer does
    (xdg-open in generic mode waits for the viewer and exits with its status). */
class StandInOpener
{
public:
    explicit StandInOpener (int exitCode, int runsForMs = 0)
        : oldPath (juce::SystemStats::getEnvironmentVariable ("PATH", {}))
    {
        const auto script = folder.getFolder().getChildFile ("xdg-open");
        const auto pause = runsForMs > 0 ? "sleep " + juce::String (runsForMs / 1000.0) + "\n" : juce::String();
        script.replaceWithText ("#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/opened\"\n" + pause
                                    + "echo \"$1\" >> \"$(dirname \"$0\")/ended\"\nexit " + juce::String (exitCode) + "\n",
                                false, false, "\n");
        script.setExecutePermission (true);
        setenv ("PATH", (folder.getFolder().getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    ~StandInOpener() { setenv ("PATH", oldPath.toRawUTF8(), 1); }

    juce::StringArray opened() const { return lines ("opened"); }
    juce::StringArray ended() const { return lines ("ended"); }

private:
    juce::StringArray lines (const char* name) const
    {
        return juce::StringArray::fromLines (folder.getFolder().getChildFile (name).loadFileAsString().trim());
    }

    const qs::test::TemporaryFolder folder { "qs_opener" };
    const juce::String oldPath;
};
} // namespace

// Each opener is waited for as it ends, so none stays defunct; one that
// fails (xdg-open exits 3 when nothing handles the type) is told, once. A
// viewer that has opened and fails later (crashed, killed) is not a failure
// to open, and nothing of this program waits for it while it runs.
TEST (SystemLauncher, OpenersAreWaitedForAndAFailureIsTold)
{
    struct Case { const char* what; int exitCode; int runsForMs; bool told; };
    const Case cases[] = {
        { "opened", 0, 0, false },
        { "no program for the type", 3, 0, true },
        { "a viewer that fails at once", 4, 0, true },
        { "a viewer that opens and fails later", 4, zt::openerGracePeriodMs + 1500, false },
    };
    const auto file = juce::File ("/tmp/manual with spaces.pdf");

    for (const auto& c : cases)
    {
        const StandInOpener opener (c.exitCode, c.runsForMs);
        int failures = 0;

        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE (zt::openWithDefaultHandler (file, [&failures] { ++failures; }));

        ASSERT_TRUE (qs::test::runMessageLoopUntil ([] { return zt::getNumRunningOpeners() == 0; }, 10000)) << c.what;
        qs::test::runMessageLoopFor (50);

        if (c.runsForMs > 0)
        {
            EXPECT_EQ (opener.ended().size(), 0) << "the program waited as long as the viewer ran";
            EXPECT_EQ (countDefunctChildren(), 0) << c.what;
            ASSERT_TRUE (qs::test::runMessageLoopUntil ([&opener] { return opener.ended().size() == 3; }, 10000)) << c.what;
            qs::test::runMessageLoopFor (300);
        }

        EXPECT_EQ (failures, c.told ? 3 : 0) << c.what;
        EXPECT_EQ (countDefunctChildren(), 0) << c.what;
        const auto path = file.getFullPathName();
        EXPECT_EQ (opener.opened(), juce::StringArray (path, path, path)) << "the whole path as one argument";
    }
}

// No xdg-open at all (xdg-utils not installed) is a failure like any other.
TEST (SystemLauncher, AMissingOpenerIsToldToo)
{
    const auto oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    setenv ("PATH", "/nonexistent", 1);
    int failures = 0;
    zt::openWithDefaultHandler (juce::File ("/tmp/x.pdf"), [&failures] { ++failures; });
    setenv ("PATH", oldPath.toRawUTF8(), 1);

    EXPECT_TRUE (qs::test::runMessageLoopUntil ([&failures] { return failures == 1; }));
    EXPECT_FALSE (zt::openWithDefaultHandler (juce::File(), [&failures] { ++failures; })) << "no file, nothing to open";
}
