// Retired setups leave the audio thread through a 64-cell FIFO; when it is
// full they must still neither leak nor be deleted on the pushing thread.
#include "tests/framework/core/SetupTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace qs::test;

namespace
{
using Garbage = zt::LockFreeGarbageCollection<zt::PluginSetup, 64>;

// Joins before it returns, so all pushes are complete when the caller counts, and the references
// captured by the lambda stay valid.
void pushFromAnotherThread (Garbage& garbage, SetupLog& log, int count)
{
    std::thread ([&]
    {
        for (int i = 0; i < count; ++i)
            garbage.push (std::make_unique<FakeSetup> (log, 0.0f));
    }).join();
}
} // namespace

TEST (LockFreeGarbageCollection, DeletesOnTheMessageThreadEvenBeyondItsCapacity)
{
    // Below, at and one beyond the 64 cells, then far beyond them.
    for (const int count : { 1, 64, 65, 200 })
    {
        SetupLog log;
        Garbage garbage;
        pushFromAnotherThread (garbage, log, count);

        // No message loop has run since the pushes, so nothing may be deleted yet, and the objects
        // that did not fit are counted as waiting too.
        EXPECT_EQ (log.deleted.load(), 0) << count;
        EXPECT_EQ (garbage.getNumWaiting(), count);

        EXPECT_TRUE (runMessageLoopUntil ([&] { return log.deleted.load() == count; })) << count;
        EXPECT_EQ (log.deletedOffMessageThread.load(), 0) << count;
        EXPECT_EQ (garbage.getNumWaiting(), 0);
    }
}

TEST (LockFreeGarbageCollection, PushOnTheMessageThreadDeletesAtOnce)
{
    SetupLog log;
    Garbage garbage;
    garbage.push (std::make_unique<FakeSetup> (log, 0.0f));
    // A null push is accepted and does not count as a deletion.
    garbage.push (nullptr);

    EXPECT_EQ (log.deleted.load(), 1);
}

TEST (LockFreeGarbageCollection, DestructorDeletesWhatIsStillWaiting)
{
    SetupLog log;
    {
        // The inner scope destroys the collection while the log is still alive; 70 is 64 cells
        // plus 6 beyond them.
        Garbage garbage;
        pushFromAnotherThread (garbage, log, 70);
    }

    EXPECT_EQ (log.deleted.load(), 70);
    EXPECT_EQ (log.deletedOffMessageThread.load(), 0);
}
