// Worker threads run their job once, honour stop requests within their timeouts,
// and the launcher leaves nothing behind: finished threads delete themselves, the
// rest are stopped and deleted with it.
#include "framework/util/LambdaThread.h"
#include "framework/util/LambdaThreadLauncher.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace
{
template <typename Condition>
bool waitUntil (Condition condition)
{
    // Gives the condition up to two seconds, asking about every millisecond. It does not run the
    // message loop, so it suits only what worker threads do by themselves. The last call after the
    // loop decides the result, even when the time is up.
    const auto end = juce::Time::getMillisecondCounter() + 2000;

    while (! condition() && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (1);

    return condition();
}

void pollUntilAskedToExit()
{
    // Never waits for an event, so a stop request is noticed at the next look, about a millisecond
    // later.
    while (! juce::Thread::currentThreadShouldExit())
        juce::Thread::sleep (1);
}
} // namespace

TEST (LambdaThread, RunsJobOnItsOwnNamedThread)
{
    zt::LambdaThread thread ("worker");
    std::atomic<bool> onWorker { false };
    // Needs no atomic: the worker writes it, and this thread reads it only after
    // waitForThreadToExit has succeeded.
    juce::String name;

    thread.launch ([&] {
        name = juce::Thread::getCurrentThread()->getThreadName();
        onWorker = ! juce::MessageManager::existsAndIsCurrentThread();
    });

    ASSERT_TRUE (thread.waitForThreadToExit (2000));
    EXPECT_TRUE (onWorker);
    EXPECT_EQ (name, "worker");

    // A finished thread takes a new job.
    std::atomic<int> second { 0 };
    thread.launch ([&] { ++second; });
    ASSERT_TRUE (thread.waitForThreadToExit (2000));
    EXPECT_EQ (second, 1);
}

TEST (LambdaThread, LaunchWhileRunningKeepsTheRunningJob)
{
    zt::LambdaThread thread ("worker");
    std::atomic<int> firstRuns { 0 }, secondRuns { 0 };
    // Keeps the first job inside its function, so that the second launch surely meets a running
    // thread.
    juce::WaitableEvent release;

    thread.launch ([&] { ++firstRuns; release.wait (-1); });
    ASSERT_TRUE (waitUntil ([&] { return firstRuns == 1; }));

    // This job is dropped, not queued: it has still not run when the thread has ended.
    thread.launch ([&] { ++secondRuns; });
    release.signal();
    ASSERT_TRUE (thread.waitForThreadToExit (2000));

    EXPECT_EQ (firstRuns, 1);
    EXPECT_EQ (secondRuns, 0);
}

TEST (LambdaThread, StopReachesPollingAndWaitingJobs)
{
    zt::LambdaThread polling ("polling");
    polling.launch (pollUntilAskedToExit);
    // No wait for the start is needed. stopThread sets the exit flag and waits up to 2000 ms; a
    // job that begins late finds the flag set and returns.
    EXPECT_TRUE (polling.stopThread (2000));
    EXPECT_FALSE (polling.isThreadRunning());

    // A job waiting on the thread's own event is woken by the stop.
    zt::LambdaThread waiting ("waiting");
    std::atomic<bool> started { false };
    waiting.launch ([&] {
        started = true;
        // Waits without a timeout and never looks at the exit flag, so only the notify that
        // stopThread sends along with the request can end it.
        juce::Thread::getCurrentThread()->wait (-1);
    });
    ASSERT_TRUE (waitUntil ([&] { return started.load(); }));
    EXPECT_TRUE (waiting.stopThread (2000));
}

TEST (LambdaThread, DestroyingRunningThreadStopsItBeforeReleasingTheJob)
{
    auto captured = std::make_shared<int> (7);
    std::weak_ptr<int> watch = captured;
    std::atomic<bool> started { false };
    std::atomic<bool> jobSawItsCapture { false };

    {
        zt::LambdaThread thread ("worker");
        // captured is taken by value, so the job holds a reference of its own. After the reset
        // below it is the only owner, and watch expires just when the job is released.
        thread.launch ([&started, &jobSawItsCapture, captured] {
            started = true;
            pollUntilAskedToExit();
            // Read after the stop request: if the destructor released the job before the thread
            // had ended, this would touch a dead capture.
            jobSawItsCapture = (*captured == 7);
        });
        captured.reset();
        ASSERT_TRUE (waitUntil ([&] { return started.load(); }));
    }

    EXPECT_TRUE (jobSawItsCapture);
    EXPECT_TRUE (watch.expired());
}

TEST (LambdaThreadLauncher, FinishedThreadsAreRemovedOnMessageThread)
{
    zt::LambdaThreadLauncher launcher;
    auto captured = std::make_shared<int> (0);
    std::weak_ptr<int> watch = captured;
    std::atomic<int> runs { 0 };

    for (int i = 0; i < 3; ++i)
        launcher.launch ({ [&runs, captured] { ++runs; }, "quick " + juce::String (i), 1000 });
    captured.reset();

    // The count is 3 even if all the jobs are done by now, because nothing has run the message
    // loop yet.
    EXPECT_EQ (launcher.getNumThreads(), 3) << "removal waits for the message thread";
    // waitUntil does not run the message loop, so the captures can only have been released by the
    // workers.
    EXPECT_TRUE (waitUntil ([&] { return watch.expired(); })) << "jobs are released on their worker threads";

    EXPECT_TRUE (qs::test::runMessageLoopUntil ([&] { return launcher.getNumThreads() == 0; }));
    EXPECT_EQ (runs, 3);
}

TEST (LambdaThreadLauncher, RemoveLeavesForeignThreadsAlone)
{
    zt::LambdaThreadLauncher launcher, other;
    other.launch ({ pollUntilAskedToExit, "other's", 2000 });
    launcher.launch ({ pollUntilAskedToExit, "ours", 2000 });

    // The message loop does not run here, so nothing else removes them meanwhile.
    launcher.remove (nullptr);
    // A null pointer matches no thread of this launcher. Both jobs go on polling until the
    // launchers are destroyed at the end of the test.
    EXPECT_EQ (launcher.getNumThreads(), 1);
    EXPECT_EQ (other.getNumThreads(), 1);
}

TEST (LambdaThreadLauncher, DestructionStopsRunningJobsWithinTheirTimeouts)
{
    // Declared outside the block because the jobs write to the counters until the launcher's
    // destructor has stopped them.
    std::atomic<int> stopped { 0 };
    std::atomic<int> started { 0 };
    auto captured = std::make_shared<int> (0);
    std::weak_ptr<int> watch = captured;

    {
        zt::LambdaThreadLauncher launcher;

        // One polls at once; the other only looks every 100 ms, well inside its timeout.
        launcher.launch ({ [&, captured] { ++started; pollUntilAskedToExit(); ++stopped; }, "fast poller", 2000 });
        launcher.launch ({ [&] {
                               ++started;
                               // A stop request can wait up to 100 ms here before it is seen, far
                               // below the 5000 ms allowed.
                               while (! juce::Thread::currentThreadShouldExit())
                                   juce::Thread::sleep (100);
                               ++stopped;
                           },
                           "slow poller", 5000 });
        captured.reset();

        // Both jobs must be inside their loops before the launcher goes, or the count of 2 below
        // would not show that running jobs were stopped.
        ASSERT_TRUE (waitUntil ([&] { return started == 2; }));
    }

    EXPECT_EQ (stopped, 2);
    EXPECT_TRUE (watch.expired());

    // Stopped threads post no update: a delivered one would reach a deleted launcher.
    qs::test::runMessageLoopFor (50);
}

TEST (LambdaThreadLauncher, ProcessWideLauncherIsOne)
{
    auto& launcher = zt::LambdaThreadLauncher::getInstance();
    EXPECT_EQ (&launcher, &zt::LambdaThreadLauncher::getInstance());

    std::atomic<bool> ran { false };
    launcher.launch ({ [&] { ran = true; }, "process-wide", 1000 });
    // Waits for the removal too, not just for the job: this launcher outlives the test, and a
    // thread left in it would be carried into the next one.
    EXPECT_TRUE (qs::test::runMessageLoopUntil ([&] { return ran && launcher.getNumThreads() == 0; }));
}
