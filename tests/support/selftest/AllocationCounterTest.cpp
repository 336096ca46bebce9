// The zero-allocation tests are only as good as the counter: make sure it
// sees every way the heap is reached, and only on its own thread.
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using qs::test::AllocationCounter;

namespace
{
// Keeps the optimiser from pairing up and removing an allocation and its release.
template <typename T>
T* escape (T* p)
{
    asm volatile ("" : : "g"(p) : "memory");
    return p;
}
} // namespace

TEST (AllocationCounter, SeesEveryAllocationRoute)
{
    QS_REQUIRE_ALLOCATION_COUNTER();

    const std::vector<std::pair<const char*, std::function<void()>>> routes {
        { "operator new", [] { delete escape (new int (1)); } },
        { "array new", [] { delete[] escape (new float[64]); } },
        { "malloc", [] { std::free (escape (std::malloc (16))); } },
        { "calloc", [] { std::free (escape (std::calloc (4, 4))); } },
        { "aligned_alloc", [] { std::free (escape (std::aligned_alloc (16, 64))); } },
        { "std::string", [] { std::string s (100, 'x'); escape (s.data()); } },
        { "std::function", [] { int big[16] {}; std::function<int()> f = [big] { return big[0]; }; escape (&f); } },
    };

    for (const auto& [name, route] : routes)
    {
        AllocationCounter counter;
        route();
        EXPECT_GE (counter.count(), 1) << name;
    }
}

TEST (AllocationCounter, IgnoresOtherThreadsAndNests)
{
    QS_REQUIRE_ALLOCATION_COUNTER();

    std::vector<int> sink;
    AllocationCounter outer;
    std::thread ([] { for (int i = 0; i < 10; ++i) delete escape (new int (i)); }).join();
    const long afterThread = outer.count();
    EXPECT_LE (afterThread, 2) << "only the thread object itself may allocate here";

    {
        AllocationCounter inner;
        sink.reserve (1000);
        EXPECT_EQ (inner.count(), 1);
    }
    EXPECT_EQ (outer.count(), afterThread + 1);

    AllocationCounter none;
    int onStack[32] {};
    onStack[3] = 4;
    EXPECT_EQ (none.count(), 0);
    EXPECT_EQ (onStack[3], 4);
}
