#pragma once

namespace qs::test
{
/** Counts the heap allocations (malloc, calloc, realloc, aligned allocations
    and so every operator new) made by the calling thread while the counter
    lives. Counters nest; each sees the allocations made during its own life.

    Sanitizer builds replace the allocator themselves, so there the counter is
    not available and tests that need it skip.
*/
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    /** Allocations made on this thread since construction. */
    long count() const noexcept;

    static bool isAvailable() noexcept;

private:
    long startCount;
};
} // namespace qs::test

/** Skips the current test where allocations cannot be counted. */
#define QS_REQUIRE_ALLOCATION_COUNTER()                                             \
    do {                                                                            \
        if (! ::qs::test::AllocationCounter::isAvailable())                         \
            GTEST_SKIP() << "allocation counting is off in sanitizer builds";       \
    } while (false)
