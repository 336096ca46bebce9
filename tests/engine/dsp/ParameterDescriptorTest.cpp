/*
 * Checks the parameter table for id 409 and the two functions that convert between a plain value
 * and a normalised one. The table tests look up real rows; the curve tests build their own
 * descriptors so that each type can be tried on chosen ranges. valueToNormalised takes its value
 * by reference and writes the clamped value back, so its tests check both the result and the
 * changed argument.
 */
#include "engine/dsp/ParameterDescriptor.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Does no range check: index must be 0 to 5, and the table for 409 must exist.
const ParameterDescriptor& row (int index)
{
    return getParameterDescriptors (409)[index];
}

ParameterDescriptor curve (int type, float lo, float hi)
{
    return { type, lo, hi, "x", nullptr };
}
} // namespace

TEST (ParameterDescriptor, ProductTableHasItsSixRows)
{
    struct Expected { const char* name; const char* unit; int type; float lo, hi; };
    const Expected expected[] = {
        { "Model", nullptr, 2, 0, 1 },    { "Dry", "%", 0, 0, 100 },       { "Wet", "%", 0, 0, 100 },
        { "Vocal Mod", nullptr, 2, 0, 1 }, { "Compression", "%", 0, 0, 100 }, { "Level", "dB", 0, -15, 15 },
    };

    // This has to stop the test, as row() below would otherwise index a null table.
    ASSERT_NE (getParameterDescriptors (409), nullptr);
    EXPECT_EQ (getParameterDescriptorCount (409), 6);

    for (int i = 0; i < 6; ++i)
    {
        const auto& e = expected[i];
        EXPECT_STREQ (row (i).name, e.name) << i;
        if (e.unit == nullptr)
            EXPECT_EQ (row (i).unit, nullptr) << i;
        else
            EXPECT_STREQ (row (i).unit, e.unit) << i;
        EXPECT_EQ (row (i).type, e.type) << i;
        EXPECT_EQ (row (i).min, e.lo) << i;
        EXPECT_EQ (row (i).max, e.hi) << i;
    }

    // The lookup needs an exact id: even the neighbours 408 and 410 give no table and a count of
    // 0, so callers can loop over the count without a null check.
    for (int other : { 0, 329, 404, 408, 410, 419, -1 })
    {
        EXPECT_EQ (getParameterDescriptors (other), nullptr) << other;
        EXPECT_EQ (getParameterDescriptorCount (other), 0) << other;
    }
}

TEST (ParameterDescriptor, ProductRowsClampAndMap)
{
    // clamped is what the argument must hold after the call. For Level, -20 is raised to -15 and
    // gives 0, while 0 dB gives (0 + 15) / 30 = 0.5.
    struct Case { int index; float value; float clamped; float normalised; };
    const Case cases[] = {
        { 1, 40.0f, 40.0f, 0.4f },   // Dry
        { 1, 130.0f, 100.0f, 1.0f },
        { 1, -5.0f, 0.0f, 0.0f },
        { 5, 0.0f, 0.0f, 0.5f },     // Level
        { 5, -20.0f, -15.0f, 0.0f },
        { 5, 15.0f, 15.0f, 1.0f },
        { 0, 0.7f, 0.7f, 0.7f },     // stepped rows are not rounded on the way to normalised
        { 3, 2.0f, 1.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        float v = c.value;
        EXPECT_FLOAT_EQ (valueToNormalised (row (c.index), v), c.normalised) << c.index << " " << c.value;
        EXPECT_EQ (v, c.clamped) << c.index << " " << c.value;
    }

    EXPECT_FLOAT_EQ (normalisedToValue (row (1), 0.4f), 40.0f);
    EXPECT_EQ (normalisedToValue (row (5), 0.5f), 0.0f);
    // Rounding happens in this direction only: 0.49 falls to 0 and 0.5 rises to 1.
    EXPECT_EQ (normalisedToValue (row (0), 0.49f), 0.0f);
    EXPECT_EQ (normalisedToValue (row (0), 0.5f), 1.0f);
    EXPECT_EQ (normalisedToValue (row (0), 1.0f), 1.0f);
}

TEST (ParameterDescriptor, CurvesMapNormalisedToValue)
{
    struct Case { int type; float lo, hi, n, expected; };
    // Type 0 is a straight line and type 1 a geometric one: 20 * 1000^0.5 = 632.456. Types 3, 9
    // and 10 return -1000 at n = 0 instead of their minimum. Type 5 scales each half on its own
    // around 0, so 0.75 is half of 10 and 0.25 is half of -20. Type 6 mirrors its range around 0.
    // Type 10 reaches 0 at 7/9, not at the 90/110 of a straight line. The unknown type 42 behaves
    // like type 0.
    const Case cases[] = {
        { 0, -10, 10, 0.25f, -5.0f },
        { 1, 20, 20000, 0.5f, 632.45553f },
        { 2, -3, 3, 0.0f, -3.0f },
        { 2, -3, 3, 0.4f, -1.0f },     // -0.6 rounds away from zero to -1
        { 2, -3, 3, 0.45f, 0.0f },     // -0.3 rounds to 0
        { 3, 0, 10, 0.0f, -1000.0f },
        { 3, 0, 10, 0.5f, 5.0f },
        { 4, 20, 20000, 0.0f, 0.0f },
        { 4, 20, 20000, 1.0f, 1000.0f },
        { 4, 1, 5, 1.0f, 1000.0f },
        { 5, -20, 10, 0.5f, 0.0f },
        { 5, -20, 10, 0.75f, 5.0f },
        { 5, -20, 10, 0.25f, -10.0f },
        { 6, 1, 100, 0.5f, 0.0f },
        { 6, 1, 100, 1.0f, 100.0f },
        { 6, 1, 100, 0.0f, -100.0f },
        { 7, 1, 100, 1.0f, 100.0f },
        { 7, 1, 100, 0.0f, 1.0f },
        { 8, 0.25f, 4, 0.5f, 1.0f },
        { 8, 0.25f, 4, 0.0f, 0.25f },
        { 8, 0.25f, 4, 1.0f, 4.0f },
        { 9, 0, 30, 0.0f, -1000.0f },
        { 9, 0, 30, 0.5f, 20.0f },
        { 9, 0, 30, 1.0f, 30.0f },
        { 10, -90, 20, 0.0f, -1000.0f },
        { 10, -90, 20, 0.7777778f, 0.0f },
        { 10, -90, 20, 1.0f, 20.0f },
        { 42, 0, 10, 0.3f, 3.0f },
    };

    // The bound grows with the expected value: about 0.1 at 1000 but 1e-4 at 0, where a purely
    // relative one would allow nothing.
    for (const auto& c : cases)
        EXPECT_NEAR (normalisedToValue (curve (c.type, c.lo, c.hi), c.n), c.expected, 1e-4f * (1.0f + std::abs (c.expected)))
            << "type " << c.type << " n " << c.n;
}

TEST (ParameterDescriptor, CurvesClampAndMapValueToNormalised)
{
    struct Case { int type; float lo, hi, value, clamped, normalised; };
    // The lower end is not treated alike by all types. Type 1 raises 1 to its minimum of 20,
    // whereas types 3 and 9 return 0 and keep the low value. Type 6 keeps 0.5, which lies between
    // -1 and 1, and maps it to the centre, but limits -500 to -100. At the upper end 50, 500 and
    // 40 are cut to the maximum. For type 10, -90 gives 0, yet 0 converts back to -1000, so that
    // end does not survive a round trip.
    const Case cases[] = {
        { 0, 10, -10, 20.0f, 10.0f, 0.0f },   // reversed range clamps to [hi, lo]
        { 0, 10, -10, -20.0f, -10.0f, 1.0f },
        { 1, 20, 20000, 632.45553f, 632.45553f, 0.5f },
        { 1, 20, 20000, 1.0f, 20.0f, 0.0f },
        { 3, 0, 10, -5.0f, -5.0f, 0.0f },     // below min: 0, value left alone
        { 3, 0, 10, 50.0f, 10.0f, 1.0f },
        { 5, -20, 10, -10.0f, -10.0f, 0.25f },
        { 5, -20, 10, 5.0f, 5.0f, 0.75f },
        { 6, 1, 100, 0.5f, 0.5f, 0.5f },
        { 6, 1, 100, -100.0f, -100.0f, 0.0f },
        { 6, 1, 100, 500.0f, 100.0f, 1.0f },
        { 6, 1, 100, -500.0f, -100.0f, 0.0f },
        { 7, 1, 100, 1.0f, 1.0f, 0.0f },
        { 7, 1, 100, 100.0f, 100.0f, 1.0f },
        { 8, 0.25f, 4, 1.0f, 1.0f, 0.5f },
        { 8, 0.25f, 4, 0.25f, 0.25f, 0.0f },
        { 8, 0.25f, 4, 4.0f, 4.0f, 1.0f },
        { 9, 0, 30, -1.0f, -1.0f, 0.0f },
        { 9, 0, 30, 20.0f, 20.0f, 0.5f },
        { 9, 0, 30, 40.0f, 30.0f, 1.0f },
        { 10, -90, 20, -90.0f, -90.0f, 0.0f },
        { 10, -90, 20, 0.0f, 0.0f, 0.7777778f },
        { 10, -90, 20, 20.0f, 20.0f, 1.0f },
        { 42, 0, 10, 12.0f, 10.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        // The table entry is const and the call changes its argument, so each case works on its
        // own copy.
        float v = c.value;
        EXPECT_NEAR (valueToNormalised (curve (c.type, c.lo, c.hi), v), c.normalised, 1e-5f)
            << "type " << c.type << " v " << c.value;
        EXPECT_FLOAT_EQ (v, c.clamped) << "type " << c.type << " v " << c.value;
    }
}
