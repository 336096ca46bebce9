/*
 * Checks how a number becomes short display text with an optional "k" or "m" suffix and a
 * caller-supplied sign text. Two tables drive the long form and the form with one digit less, and
 * both share one case type. Separate tests cover the sign texts and values that are not finite.
 */
#include "framework/util/ValueText.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
struct SiCase
{
    bool useKilo, useMilli;
    float value;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// SiCase. It makes a failing case readable instead of a dump of bytes.
void PrintTo (const SiCase& c, std::ostream* os)
{
    *os << c.value << (c.useKilo ? " kilo" : "") << (c.useMilli ? " milli" : "");
}

// Each table needs a fixture type of its own, since a suite's cases run for every TEST_P of that
// suite.
class SiPrefixTest : public ::testing::TestWithParam<SiCase> {};
class SiPrefixShortTest : public ::testing::TestWithParam<SiCase> {};

TEST_P (SiPrefixTest, FormatsThreeSignificantDigits)
{
    const auto& c = GetParam();
    EXPECT_EQ (zt::formatWithSiPrefix (c.useKilo, c.useMilli, {}, "-", c.value), juce::String (c.expected));
}

TEST_P (SiPrefixShortTest, FormatsOneDigitLess)
{
    const auto& c = GetParam();
    EXPECT_EQ (zt::formatWithSiPrefixShort (c.useKilo, c.useMilli, {}, "-", c.value), juce::String (c.expected));
}

// The decimals shrink as the number grows: 5.00, 50.0, 250. A suffix appears only if its flag is
// set and the size calls for it, so 999 stays "999" with kilo allowed, while 1500 without kilo is
// written out in all four digits. Negative zero shows no minus sign.
INSTANTIATE_TEST_SUITE_P (Cases, SiPrefixTest, ::testing::Values (
    SiCase { true, true, 0.0f, "0.0" },
    SiCase { false, false, -0.0f, "0.0" },
    SiCase { false, true, -0.5f, "-500 m" },
    SiCase { false, true, 0.005f, "5.00 m" },
    SiCase { false, true, 0.05f, "50.0 m" },
    SiCase { false, true, 0.0025f, "2.50 m" },
    SiCase { true, false, 1500.0f, "1.50 k" },
    SiCase { true, false, 25000.0f, "25.0 k" },
    SiCase { true, false, -12500.0f, "-12.5 k" },
    SiCase { true, false, 999.0f, "999" },
    SiCase { false, false, 0.5f, "0.500" },
    SiCase { false, false, 5.0f, "5.00" },
    SiCase { false, false, 1.5f, "1.50" },
    SiCase { false, false, 50.0f, "50.0" },
    SiCase { false, false, 250.0f, "250" },
    SiCase { false, false, 250.4f, "250" },
    SiCase { false, false, 250.6f, "251" },
    SiCase { false, false, 1500.0f, "1500" },
    // Whole numbers round ties to even.
    SiCase { false, false, 102.5f, "102" },
    SiCase { false, false, 103.5f, "104" },
    SiCase { false, false, -3.0f, "-3.00" }));

INSTANTIATE_TEST_SUITE_P (Cases, SiPrefixShortTest, ::testing::Values (
    SiCase { false, false, 0.0f, "0.0" },
    SiCase { false, true, 0.005f, "5.0 m" },
    SiCase { false, true, 0.5f, "500 m" },
    SiCase { false, true, 0.05f, "50 m" },
    SiCase { true, false, 1500.0f, "1.5 k" },
    SiCase { true, false, 25000.0f, "25 k" },
    SiCase { false, false, 0.5f, "0.50" },
    SiCase { false, false, 5.0f, "5.0" },
    SiCase { false, false, 50.0f, "50" },
    SiCase { false, false, 2.5f, "2.5" },
    SiCase { false, false, 12.5f, "12" },
    SiCase { false, false, -13.5f, "-14" }));

// Zero takes the positive sign text, and the negative text replaces the minus sign instead of
// being added to it.
TEST (SiPrefix, UsesTheGivenSignTexts)
{
    EXPECT_EQ (zt::formatWithSiPrefix (false, false, "+", "minus ", 5.0f), "+5.00");
    EXPECT_EQ (zt::formatWithSiPrefix (false, false, "+", "minus ", -5.0f), "minus 5.00");
    EXPECT_EQ (zt::formatWithSiPrefix (false, false, "+", "minus ", 0.0f), "+0.0");
}

TEST (SiPrefix, NonFiniteValuesTakeTheNonZeroPath)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto infinity = std::numeric_limits<float>::infinity();

    // The expected texts are built with juce::String, so the test does not depend on how JUCE
    // spells these values. NaN gets neither a sign nor a suffix, even with both suffixes allowed.
    EXPECT_EQ (zt::formatWithSiPrefix (true, true, {}, "-", nan), juce::String (static_cast<double> (nan)));
    EXPECT_EQ (zt::formatWithSiPrefix (false, true, {}, "-", -infinity), "-" + juce::String (static_cast<double> (infinity)));
    // Infinity counts as a large value and so still receives the kilo suffix.
    EXPECT_EQ (zt::formatWithSiPrefix (true, false, {}, "-", infinity), juce::String (static_cast<double> (infinity)) + " k");
    EXPECT_EQ (zt::formatWithSiPrefix (false, false, {}, "-", 3.0e38f), juce::String (3.0e38));
}
} // namespace
