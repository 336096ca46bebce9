/*
 * Checks the ordering of dotted version strings, where the result is 1, 0 or -1 for a first
 * version that is newer, equal or older. Parts are compared as numbers from left to right, and the
 * first difference decides.
 */
#include "framework/util/VersionCompare.h"

#include <gtest/gtest.h>

namespace
{
struct VersionCase
{
    const char* a;
    const char* b;
    int expected;
};

void PrintTo (const VersionCase& c, std::ostream* os)
{
    *os << '"' << c.a << "\" vs \"" << c.b << '"';
}

class VersionCompareTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P (VersionCompareTest, ComparesPartByPart)
{
    const auto& c = GetParam();
    EXPECT_EQ (zt::compareVersionStrings (c.a, c.b), c.expected);
}

INSTANTIATE_TEST_SUITE_P (Cases, VersionCompareTest, ::testing::Values (
    VersionCase { "1.0.0", "1.0.0", 0 },
    VersionCase { "2.0.0", "1.0.0", 1 },
    VersionCase { "1.0.0", "2.0.0", -1 },
    VersionCase { "1.0", "1.0.0", 0 },
    VersionCase { "2.0", "1.15.1", 1 },
    VersionCase { "1.15.1", "2.0", -1 },
    VersionCase { "2.0.11", "1.15", 1 },
    VersionCase { "1.15", "2.0.11", -1 },
    VersionCase { "3.2.5.1", "3.2.5", 1 },
    VersionCase { "", "0.0.0", 0 },
    VersionCase { "1.2.3-beta", "1.2.3", 0 },
    VersionCase { "1.2.3-beta.9", "1.2.3-rc.1", 0 },
    VersionCase { "1.1.10", "1.1.9", 1 },
    VersionCase { "1.x.2", "1.0.2", 0 },
    VersionCase { "1.2b", "1.2", 0 },
    VersionCase { "1..2", "1.0.2", 0 },
    VersionCase { "99999999999999999999", "1", 1 }));
} // namespace
