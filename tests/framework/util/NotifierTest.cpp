// The notifier's contract: handlers always run on the message thread, notifications
// coalesce, notify() is audio-thread safe, and the dispatcher can be stopped from
// the message thread at any time without waiting on itself.
#include "framework/util/DispatcherThread.h"
#include "framework/util/RealtimeSafeNotifier.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <thread>

namespace
{
using qs::test::runMessageLoopFor;
using qs::test::runMessageLoopUntil;

// Exercises the path of a notification: a worker calls notify(), which marks the notifier pending,
// the shared dispatcher thread queues a dispatch, and the message loop then runs the handler. The
// test thread is also the message thread, so a test decides when handlers may run by pumping the
// loop or holding it still. The dispatcher is one shared instance whose thread lives only while
// notifiers exist, so tests that check its start and stop need no other notifier alive. The last
// test removes the message manager and must put it back for whatever runs next.
struct CountingNotifier : public zt::RealtimeSafeNotifier
{
    void handleNotification() override
    {
        // Counted before onHandle runs, so a callback can tell the first call by calls == 1.
        ++calls;
        // Once false it stays false, so a single call on the wrong thread shows even if later
        // calls are on the right one.
        ranOnMessageThread = ranOnMessageThread && juce::MessageManager::existsAndIsCurrentThread();
        if (onHandle)
            onHandle();
    }

    // A plain int is enough: the handler runs on the thread that reads it, or on a worker that is
    // joined before the read.
    int calls = 0;
    bool ranOnMessageThread = true;
    std::function<void()> onHandle;
};

// Deletes itself from its handler, as an owner reacting to its own notification might.
struct SelfDestroyingNotifier : public zt::RealtimeSafeNotifier
{
    // The holder is still empty when this runs, because the pointer made here is assigned to it
    // afterwards. It must outlive the notifier, which keeps only a reference.
    explicit SelfDestroyingNotifier (std::unique_ptr<SelfDestroyingNotifier>& holderToUse) : holder (holderToUse) {}
    // The reset deletes this object while its own handler is running, so neither this function nor
    // its caller may touch a member afterwards.
    void handleNotification() override { holder.reset(); }
    std::unique_ptr<SelfDestroyingNotifier>& holder;
};

// The join holds the calling thread until the last notify() has returned. When that is the message
// thread, no handler can slip in between, and the pending flag can be checked straight after.
void notifyFromWorker (zt::RealtimeSafeNotifier& notifier, int times = 1)
{
    std::thread ([&notifier, times] {
        for (int i = 0; i < times; ++i)
            notifier.notify();
    }).join();
}

// Keeps the message loop away until the dispatcher has queued its dispatch on
// the message thread, with the notifications still waiting in it.
::testing::AssertionResult dispatchQueuedFor (std::initializer_list<const zt::RealtimeSafeNotifier*> notifiers)
{
    // Generous: a sanitizer or a busy machine slows the dispatcher's thread a lot.
    constexpr auto timeout = std::chrono::seconds (30);
    const auto deadline = std::chrono::steady_clock::now() + timeout;

    // Sleeping instead of pumping the loop is the point: the dispatch can be queued meanwhile but
    // not delivered.
    while (! zt::DispatcherThread::getInstance().isDispatchQueued())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return ::testing::AssertionFailure() << "the dispatcher queued no dispatch within 30 s";

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    for (const auto* notifier : notifiers)
        if (! notifier->isPending())
            return ::testing::AssertionFailure() << "a notification was handled before the message loop ran";

    return ::testing::AssertionSuccess();
}
} // namespace

TEST (RealtimeSafeNotifier, NotifyOnMessageThreadRunsHandlerAtOnce)
{
    CountingNotifier notifier;
    // Starts as true, so only a handler that finds the flag already cleared can turn it false.
    bool pendingDuringHandler = true;
    notifier.onHandle = [&] { pendingDuringHandler = notifier.isPending(); };

    // No message loop runs in this test, so a call counted afterwards must have happened inside
    // notify().
    notifier.notify();

    EXPECT_EQ (notifier.calls, 1);
    EXPECT_FALSE (pendingDuringHandler);
    EXPECT_FALSE (notifier.isPending());

    // The default handler runs the callback.
    zt::RealtimeSafeNotifier plain;
    int callbackCalls = 0;
    plain.callback = [&] { ++callbackCalls; };
    plain.notify();
    EXPECT_EQ (callbackCalls, 1);
}

TEST (RealtimeSafeNotifier, WorkerNotificationsCoalesceAndRunOnMessageThread)
{
    CountingNotifier notifier;

    notifyFromWorker (notifier, 10);
    EXPECT_TRUE (notifier.isPending());
    EXPECT_EQ (notifier.calls, 0) << "nothing may run before the message loop does";

    EXPECT_TRUE (runMessageLoopUntil ([&] { return notifier.calls > 0; }));
    // The wait above ends at the first call. This extra time lets a surplus second call arrive,
    // without which the count of 1 would prove little.
    runMessageLoopFor (100);

    EXPECT_EQ (notifier.calls, 1);
    EXPECT_TRUE (notifier.ranOnMessageThread);
    EXPECT_FALSE (notifier.isPending());

    // A later notification is delivered again.
    notifyFromWorker (notifier);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return notifier.calls == 2; }));
}

TEST (RealtimeSafeNotifier, NotifiedDuringHandlerIsHandledAtNextDispatch)
{
    CountingNotifier notifier;
    notifier.onHandle = [&] {
        // Only the first call notifies again, so the chain ends at two calls. The second one
        // arrives only if the flag was cleared before the handler ran; clearing it afterwards
        // would wipe out the new notification.
        if (notifier.calls == 1)
            notifyFromWorker (notifier);
    };

    notifyFromWorker (notifier);

    EXPECT_TRUE (runMessageLoopUntil ([&] { return notifier.calls == 2; }));
    runMessageLoopFor (100);
    EXPECT_EQ (notifier.calls, 2);
}

TEST (RealtimeSafeNotifier, OnlyPendingNotifiersAreHandled)
{
    CountingNotifier first, second, third;

    notifyFromWorker (first);
    notifyFromWorker (third);

    EXPECT_TRUE (runMessageLoopUntil ([&] { return first.calls == 1 && third.calls == 1; }));
    runMessageLoopFor (60);
    EXPECT_EQ (second.calls, 0);
    // The dispatch has already taken this flag, so there is nothing left to clear.
    EXPECT_FALSE (first.testAndClearPending());

    // testAndClearPending takes a notification away from the dispatcher.
    notifyFromWorker (second);
    // The loop has not run since the worker was joined, so the flag is still there to take. A
    // dispatch that is already on its way then finds nothing pending.
    EXPECT_TRUE (second.testAndClearPending());
    EXPECT_FALSE (second.isPending());
    runMessageLoopFor (100);
    EXPECT_EQ (second.calls, 0);
}

TEST (RealtimeSafeNotifier, NotifyOffMessageThreadAllocatesNothing)
{
    QS_REQUIRE_ALLOCATION_COUNTER();

    CountingNotifier notifier;
    // A value no real count can have, so a worker that never stored its result fails the check.
    long allocations = -1;

    std::thread ([&] {
        // Created inside the running worker, so the allocations std::thread makes to start it come
        // before the counting.
        qs::test::AllocationCounter counter;
        for (int i = 0; i < 1000; ++i)
            notifier.notify();
        allocations = counter.count();
    }).join();

    EXPECT_EQ (allocations, 0);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return notifier.calls == 1; }));
}

TEST (RealtimeSafeNotifier, HandlerMayDestroyNotifiersDuringDispatch)
{
    // Declared empty first, because the notifier needs a reference to the very pointer that will
    // own it.
    std::unique_ptr<SelfDestroyingNotifier> doomed;
    doomed = std::make_unique<SelfDestroyingNotifier> (doomed);
    auto other = std::make_unique<CountingNotifier>();
    CountingNotifier killer;

    // Whichever is walked first, the dispatch must survive the others vanishing.
    killer.onHandle = [&] { doomed.reset(); other.reset(); };

    // All three are pending before the loop runs. If killer is handled first, the other two vanish
    // while still waiting; if it is last, doomed is already gone and resetting it again does
    // nothing. Both orders end in the same state.
    notifyFromWorker (*doomed);
    notifyFromWorker (*other);
    notifyFromWorker (killer);

    EXPECT_TRUE (runMessageLoopUntil ([&] { return killer.calls == 1; }));
    runMessageLoopFor (60);
    EXPECT_EQ (killer.calls, 1);
    EXPECT_EQ (doomed, nullptr);
    EXPECT_EQ (other, nullptr);
}

TEST (DispatcherThread, StopsWithLastNotifierAndRestartsWithNext)
{
    auto& dispatcher = zt::DispatcherThread::getInstance();

    {
        CountingNotifier notifier;
        EXPECT_TRUE (dispatcher.isThreadRunning());
        EXPECT_EQ (dispatcher.getThreadName(), "RealtimeSafeNotifier dispatcher");
    }
    EXPECT_FALSE (dispatcher.isThreadRunning());

    CountingNotifier next;
    EXPECT_TRUE (dispatcher.isThreadRunning());
    notifyFromWorker (next);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return next.calls == 1; }));
}

TEST (DispatcherThread, DestroyingLastNotifierWithDispatchQueuedReturnsAndNeverCallsIt)
{
    auto& dispatcher = zt::DispatcherThread::getInstance();
    int callsAfterDestruction = 0;

    auto notifier = std::make_unique<zt::RealtimeSafeNotifier>();
    bool destroyed = false;
    // Counts only calls made once the notifier is gone. The captured locals outlive the dispatch,
    // so a late call would be counted.
    notifier->callback = [&] { if (destroyed) ++callsAfterDestruction; };

    notifyFromWorker (*notifier);
    ASSERT_TRUE (dispatchQueuedFor ({ notifier.get() }));

    // The message thread is busy in reset() here, so a dispatcher that waited for its queued
    // dispatch to be delivered before stopping would wait on this very thread. The time limit
    // makes such a wait visible.
    const auto start = std::chrono::steady_clock::now();
    notifier.reset();
    destroyed = true;
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_LT (took, std::chrono::seconds (2)) << "the dispatcher must not hold up the message thread";
    EXPECT_FALSE (dispatcher.isThreadRunning());
    EXPECT_TRUE (dispatcher.isDispatchQueued()) << "the dispatch outlives the stopped run";

    // The queued dispatch arrives with nobody left and does nothing.
    runMessageLoopFor (100);
    EXPECT_EQ (callsAfterDestruction, 0);

    // The queued dispatch from the stopped run does not block the next one.
    CountingNotifier next;
    notifyFromWorker (next);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return next.calls == 1; }));
}

TEST (DispatcherThread, RestartWhileOldDispatchIsStillQueued)
{
    auto first = std::make_unique<CountingNotifier>();
    notifyFromWorker (*first);
    ASSERT_TRUE (dispatchQueuedFor ({ first.get() }));
    // The last notifier goes without the loop having run, so the old dispatch and the notification
    // below meet in the same loop run. Together they must produce one call, not two.
    first.reset();

    // Restarted before the old dispatch has been delivered.
    CountingNotifier next;
    ASSERT_TRUE (zt::DispatcherThread::getInstance().isDispatchQueued()) << "the old dispatch is still queued at the restart";
    notifyFromWorker (next);

    EXPECT_TRUE (runMessageLoopUntil ([&] { return next.calls == 1; }));
    runMessageLoopFor (100);
    EXPECT_EQ (next.calls, 1);
}

TEST (DispatcherThread, NotifierDestroyedWhileQueuedIsSkipped)
{
    // Stays registered throughout, so the dispatcher keeps running when doomed goes: this covers
    // removal from a live run, not a stop.
    CountingNotifier survivor;
    auto doomed = std::make_unique<CountingNotifier>();
    bool doomedCalled = false;
    doomed->onHandle = [&] { doomedCalled = true; };

    notifyFromWorker (*doomed);
    notifyFromWorker (survivor);
    ASSERT_TRUE (dispatchQueuedFor ({ doomed.get(), &survivor }));
    doomed.reset();

    EXPECT_TRUE (runMessageLoopUntil ([&] { return survivor.calls == 1; }));
    EXPECT_FALSE (doomedCalled);
}

TEST (RealtimeSafeNotifier, WithoutMessageManagerNotifyRunsOnCallingThread)
{
    CountingNotifier notifier;
    runMessageLoopFor (30); // nothing in flight before the manager goes

    juce::MessageManager::deleteInstance();
    ASSERT_EQ (juce::MessageManager::getInstanceWithoutCreating(), nullptr);

    int callsOnWorker = 0;
    notifier.onHandle = [&] { ++callsOnWorker; };
    std::thread ([&] { notifier.notify(); }).join();
    // Read before the manager returns, so it shows the state notify() itself left behind.
    const bool pendingAfter = notifier.isPending();

    juce::MessageManager::getInstance(); // this thread is the message thread again

    EXPECT_EQ (callsOnWorker, 1);
    EXPECT_FALSE (pendingAfter);
}
