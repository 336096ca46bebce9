#pragma once

#include "tests/support/ThreadCallCounter.h"

namespace qs::test
{
/** The heap allocations the calling thread has made so far. */
long allocationsOnThisThread() noexcept;

/** Counts the heap allocations (malloc, calloc, realloc, aligned allocations
    and so every operator new) made by the calling thread while the counter
    lives. Sanitizer builds replace the allocator themselves, so there it is
    not available.
*/
using AllocationCounter = ThreadCallCounter<allocationsOnThisThread>;
} // namespace qs::test

/** Skips the current test where allocations cannot be counted. */
#define QS_REQUIRE_ALLOCATION_COUNTER()                                             \
    do {                                                                            \
        if (! ::qs::test::AllocationCounter::isAvailable())                         \
            GTEST_SKIP() << "allocation counting is off in sanitizer builds";       \
    } while (false)
