#pragma once

#include "engine/dsp/InstructionSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

/** Ends the test as skipped, and says why, on a processor without AVX2:
    what the test checked before it stands, the AVX2 kernels go unchecked.
    Tables put their SSE2 cases first. */
#define QS_REQUIRE_AVX2() \
    if (supportedInstructionSet (InstructionSet::avx2) == InstructionSet::avx2) {} \
    else GTEST_SKIP() << "this processor has no AVX2 and FMA: their kernels are not checked here"

namespace qs::test
{
/** Distance in units in the last place between two finite floats. */
inline std::int64_t ulpDistance (float a, float b)
{
    const auto ordered = [] (float x)
    {
        std::int32_t bits;
        std::memcpy (&bits, &x, sizeof (bits));
        return bits < 0 ? static_cast<std::int64_t> (INT32_MIN) - bits : static_cast<std::int64_t> (bits);
    };
    const auto d = ordered (a) - ordered (b);
    return d < 0 ? -d : d;
}

inline ::testing::AssertionResult withinUlps (float actual, float expected, int ulps)
{
    if (ulpDistance (actual, expected) <= ulps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is " << ulpDistance (actual, expected)
                                         << " ulp from " << expected;
}

inline bool isSubnormal (float x) { return std::fpclassify (x) == FP_SUBNORMAL; }
} // namespace qs::test
