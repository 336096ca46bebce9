#include "engine/dsp/LogExp4.h"
#include "tests/engine/dsp/TestHelpers.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using qs::test::ulpDistance;

namespace
{
float correctLog (float x) { return static_cast<float> (std::log (static_cast<double> (x))); }
float correctExp (float x) { return static_cast<float> (std::exp (static_cast<double> (x))); }

struct Sweep
{
    std::int64_t worst = 0;
    float worstArgument = 0.0f;
    std::int64_t count = 0;
};

/** Runs f four lanes at a time over the arguments and tracks the largest ulp
    distance from the correctly rounded reference.
*/
template <typename Vector, typename Reference>
void measure (Sweep& sweep, const std::vector<float>& arguments, Vector vectorFunction, Reference reference)
{
    for (size_t i = 0; i + 4 <= arguments.size(); i += 4)
    {
        const Float4 y = vectorFunction (load4 (&arguments[i]));

        for (int lane = 0; lane < 4; ++lane)
        {
            const float x = arguments[i + static_cast<size_t> (lane)];
            const std::int64_t d = ulpDistance (y[lane], reference (x));
            if (d > sweep.worst)
            {
                sweep.worst = d;
                sweep.worstArgument = x;
            }
        }
    }
    sweep.count += static_cast<std::int64_t> (arguments.size());
}

/** Every float from lo up to hi, padded to whole vectors. */
std::vector<float> everyFloat (float lo, float hi)
{
    std::vector<float> v;
    for (float x = lo; x <= hi; x = std::nextafter (x, std::numeric_limits<float>::infinity()))
        v.push_back (x);
    while (v.size() % 4 != 0)
        v.push_back (hi);
    return v;
}

std::vector<float> randomFloats (float lo, float hi, bool logarithmic, int n, std::uint32_t seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<double> u (logarithmic ? std::log (double (lo)) : double (lo),
                                              logarithmic ? std::log (double (hi)) : double (hi));
    std::vector<float> v (static_cast<size_t> (n));
    for (auto& x : v)
        x = static_cast<float> (logarithmic ? std::exp (u (generator)) : u (generator));
    return v;
}

bool sameBitsOrBothNaN (float a, float b)
{
    return (std::isnan (a) && std::isnan (b)) || std::memcmp (&a, &b, sizeof (a)) == 0;
}
} // namespace

// The side chain takes ln (s^2 + 1e-7) for s^2 up to about 1e6: every float
// in stretches across that range (both sides of 1, the ends, around powers of
// two and the table's interval edges) and random arguments over all of it.
TEST (LogExp4Test, LogStaysWithinOneUlpOverTheSideChainRange)
{
    const float stretches[][2] = {
        { 1e-7f, 1.02e-7f }, { 0.999f, 1.001f }, { 0.69f, 0.71f }, { 1.38f, 1.41f },
        { 0.4999f, 0.5001f }, { 1.9999f, 2.0001f }, { 0.095f, 0.105f }, { 3.0f, 3.05f },
        { 1e6f, 1.001e6f }, { 1.0f, 1.0078125f }, { 0.99609375f, 1.0f },
    };

    Sweep sweep;
    for (const auto& s : stretches)
        measure (sweep, everyFloat (s[0], s[1]), log4, correctLog);
    measure (sweep, randomFloats (1e-7f, 1.1e6f, true, 4000000, 1u), log4, correctLog);
    measure (sweep, randomFloats (0.5f, 2.0f, false, 1000000, 2u), log4, correctLog);

    EXPECT_LE (sweep.worst, 1) << "at " << sweep.worstArgument << " over " << sweep.count << " arguments";
}

// The gain is e^(-0.5 e) for an envelope e from -5 to about 30.
TEST (LogExp4Test, ExpStaysWithinOneUlpOverTheGainRange)
{
    const float stretches[][2] = {
        { -15.0f, -14.9f }, { -1.0001e-4f, -1e-4f }, { 1e-6f, 1.0001e-6f }, { -0.35f, -0.34f }, { 0.34f, 0.35f },
        { 2.45f, 2.5f }, { -7.0f, -6.95f }, { -0.0109f, -0.0107f },
    };

    Sweep sweep;
    for (const auto& s : stretches)
        measure (sweep, everyFloat (s[0], s[1]), exp4, correctExp);
    measure (sweep, randomFloats (-15.0f, 2.5f, false, 4000000, 3u), exp4, correctExp);
    measure (sweep, randomFloats (-87.0f, 88.0f, false, 1000000, 4u), exp4, correctExp);

    EXPECT_LE (sweep.worst, 1) << "at " << sweep.worstArgument << " over " << sweep.count << " arguments";
    EXPECT_EQ (exp4 (broadcast4 (2.5f))[0], 12.182494f) << "the quiet-signal gain";
}

TEST (LogExp4Test, ArgumentsOffTheFastPathGiveTheLibraryResults)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min();

    // Each special argument sits in a different lane next to ordinary ones.
    const float logArguments[] = { 0.0f, -0.0f, -1.0f, inf, -inf, nan, tiny, 1e-40f, 1.1754942e-38f };
    const float expArguments[] = { inf, -inf, nan, 88.5f, -88.5f, 100.0f, -100.0f, -103.0f };

    for (int lane = 0; lane < 4; ++lane)
    {
        for (float x : logArguments)
        {
            Float4 v = broadcast4 (2.0f);
            v[lane] = x;
            const Float4 y = log4 (v);
            EXPECT_TRUE (sameBitsOrBothNaN (y[lane], std::log (x))) << "ln " << x << " lane " << lane;
            EXPECT_EQ (y[(lane + 1) % 4], correctLog (2.0f));
        }
        for (float x : expArguments)
        {
            Float4 v = broadcast4 (1.0f);
            v[lane] = x;
            const Float4 y = exp4 (v);
            EXPECT_TRUE (sameBitsOrBothNaN (y[lane], std::exp (x))) << "exp " << x << " lane " << lane;
            EXPECT_EQ (y[(lane + 1) % 4], correctExp (1.0f));
        }
    }
}

// The strips call the narrowed forms; they must give log4's and exp4's bits.
TEST (LogExp4Test, NarrowedFormsGiveTheFullFormsBits)
{
    const std::vector<float> logArguments = randomFloats (1e-7f, 1.1e6f, true, 400000, 5u);
    const std::vector<float> envelopes = randomFloats (-200.0f, 200.0f, false, 400000, 6u);
    const float specials[] = { 0.0f, -0.0f, 1e-40f, -1e-40f, 1.0f, -1.0f, 176.0f, -176.0f, 177.0f, -177.0f,
                               std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() };

    std::vector<float> all = envelopes;
    all.insert (all.end(), std::begin (specials), std::end (specials));
    all.insert (all.end(), logArguments.begin(), logArguments.end());
    while (all.size() % 4 != 0)
        all.push_back (1.0f);

    int mismatches = 0;

    for (size_t i = 0; i + 4 <= all.size(); i += 4)
    {
        const Float4 x = load4 (&all[i]);
        const Float4 fullLog = log4 (x);
        const Float4 fullExp = exp4 (-0.5f * x);
        const Float4 log1 = logFirstLanes<1> (x), log2 = logFirstLanes<2> (x), log3 = logFirstLanes<3> (x);
        const Float4 exp1 = expOfMinusHalfFirstLanes<1> (x), exp2 = expOfMinusHalfFirstLanes<2> (x),
                     exp3 = expOfMinusHalfFirstLanes<3> (x), exp4Lanes = expOfMinusHalfFirstLanes<4> (x);

        for (int lane = 0; lane < 4; ++lane)
        {
            const bool ok = (lane >= 1 || (sameBitsOrBothNaN (log1[lane], fullLog[lane]) && sameBitsOrBothNaN (exp1[lane], fullExp[lane])))
                            && (lane >= 2 || (sameBitsOrBothNaN (log2[lane], fullLog[lane]) && sameBitsOrBothNaN (exp2[lane], fullExp[lane])))
                            && (lane >= 3 || (sameBitsOrBothNaN (log3[lane], fullLog[lane]) && sameBitsOrBothNaN (exp3[lane], fullExp[lane])))
                            && sameBitsOrBothNaN (exp4Lanes[lane], fullExp[lane]);
            if (! ok)
                ++mismatches;
        }
    }

    EXPECT_EQ (mismatches, 0);
}
