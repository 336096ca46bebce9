#pragma once

#include "tests/support/ThreadCallCounter.h"

namespace qs::test
{
/** The pthread mutex acquisitions the calling thread has made so far. */
long locksOnThisThread() noexcept;

/** Counts the pthread mutex acquisitions (lock and trylock, and so every
    juce::CriticalSection and std::mutex) made by the calling thread while the
    counter lives. The thread sanitizer intercepts these functions itself, so
    in sanitizer builds it is not available.
*/
using LockCounter = ThreadCallCounter<locksOnThisThread>;
} // namespace qs::test
