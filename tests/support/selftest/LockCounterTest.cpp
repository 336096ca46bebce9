// The lock checks are only as good as the counter: it must see the locks
// JUCE and the standard library take, and only those of its own thread.
#include "tests/support/LockCounter.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using qs::test::LockCounter;


TEST (LockCounter, SeesEveryLockRoute)
{
    if (! LockCounter::isAvailable())
        GTEST_SKIP() << "lock counting is off in sanitizer builds";

    juce::CriticalSection section;
    std::mutex mutex;
    juce::WaitableEvent event;

    // The functions are built before any counter exists, so setting them up is not counted. The
    // mutexes are uncontended, so both try routes succeed.
    const std::vector<std::pair<const char*, std::function<void()>>> routes {
        { "juce::ScopedLock", [&] { const juce::ScopedLock sl (section); } },
        { "juce::ScopedTryLock", [&] { const juce::ScopedTryLock sl (section); } },
        { "std::lock_guard", [&] { const std::lock_guard<std::mutex> guard (mutex); } },
        { "std::mutex::try_lock", [&] { if (mutex.try_lock()) mutex.unlock(); } },
        { "juce::WaitableEvent", [&] { event.signal(); } },
    };

    for (const auto& [name, route] : routes)
    {
        // A new counter for each route starts at zero, so a route that takes no lock cannot pass
        // on the locks of the one before it.
        const LockCounter counter;
        route();
        EXPECT_GE (counter.count(), 1) << name;
    }
}

TEST (LockCounter, IgnoresOtherThreads)
{
    if (! LockCounter::isAvailable())
        GTEST_SKIP() << "lock counting is off in sanitizer builds";

    juce::CriticalSection section;
    const LockCounter counter;
    // If the count covered the whole process, these ten locks would either lift beforeJoin above 1
    // or make the count after the join differ from it.
    std::thread other ([&] { for (int i = 0; i < 10; ++i) const juce::ScopedLock sl (section); });
    const auto beforeJoin = counter.count();
    other.join();

    EXPECT_LE (beforeJoin, 1) << "starting a thread may lock once, its body's locks are its own";
    // Once joined, the other thread has taken all its locks, so an unchanged count shows that none
    // of them reached this thread's counter.
    EXPECT_EQ (counter.count(), beforeJoin);
}
