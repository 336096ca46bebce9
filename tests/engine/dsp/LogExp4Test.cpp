#include "engine/dsp/InstructionSet.h"
#include "engine/dsp/LogExp4.h"
#include "tests/engine/dsp/TestHelpers.h"

#include <cmath>
#include <random>
#include <vector>

namespace
{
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

struct Worst
{
    double error = 0.0;
    float argument = 0.0f;

    void track (double e, float x)
    {
        if (e > error)
        {
            error = e;
            argument = x;
        }
    }
};

/** The largest absolute error of minusHalfLog2 beyond its result's rounding and the largest ulp distance
    of exp2 over the arguments, on one instruction set's forms.
*/
template <class Ops>
void measure (const std::vector<float>& logArguments, const std::vector<float>& expArguments, Worst& log, Worst& exp)
{
    for (size_t i = 0; i + 4 <= logArguments.size(); i += 4)
    {
        const Float4 y = minusLog2Magnitude<Ops> (load4 (&logArguments[i]), Float4 {}, MinusLog2Scaled (broadcast4 (1.0f)));
        for (int lane = 0; lane < 4; ++lane)
        {
            const float x = logArguments[i + static_cast<size_t> (lane)];
            // Beyond the float result's own rounding (an ulp at most).
            const double exact = -std::log2 (std::abs (double (x)));
            log.track (std::abs (double (y[lane]) - exact) - std::abs (exact) * 0x1p-23, x);
        }
    }
    for (size_t i = 0; i + 4 <= expArguments.size(); i += 4)
    {
        const Float4 y = exp2<Ops> (load4 (&expArguments[i]));
        for (int lane = 0; lane < 4; ++lane)
        {
            const float x = expArguments[i + static_cast<size_t> (lane)];
            exp.track (double (qs::test::ulpDistance (y[lane], static_cast<float> (std::exp2 (double (x))))), x);
        }
    }
}
} // namespace

// The side chain takes the log of |s| for side-chain samples of either sign
// up to about 1e3 (and further for overloads), and the exp of envelopes from
// -64 to 3.6 in units of -0.5 log2; both sets' forms hold their bounds over
// all of it, including around the reductions' edges (powers of two, sqrt 2,
// half-integers).
TEST (LogExp4Test, BothSetsStayWithinTheirBoundsOverTheSideChainRange)
{
    std::vector<float> logArguments = randomFloats (1e-7f, 1e30f, true, 400000, 1u);
    std::vector<float> expArguments = randomFloats (-64.0f, 4.0f, false, 400000, 2u);
    for (float edge : { 0.5f, 1.0f, 2.0f, 1.4142135f, 0.70710677f, 1e-7f, 1.0f / 1024.0f })
        for (int k = -8; k <= 8; ++k)
            logArguments.push_back (std::nextafter (edge, k < 0 ? 0.0f : 10.0f) * std::ldexp (1.0f, k));
    for (float edge : { -0.5f, 0.5f, 0.0f, 3.5f, -63.5f, 2.5f })
        for (int k = -4; k <= 4; ++k)
            expArguments.push_back (edge + static_cast<float> (k) * 1e-7f);
    for (size_t i = 0, n = logArguments.size(); i < n; i += 3)
        logArguments.push_back (-logArguments[i]);
    while (logArguments.size() % 4 != 0)
        logArguments.push_back (1.0f);
    while (expArguments.size() % 4 != 0)
        expArguments.push_back (0.0f);

    for (InstructionSet set : { InstructionSet::sse2, InstructionSet::avx2 })
    {
        if (set == InstructionSet::avx2)
        {
            QS_REQUIRE_AVX2();
        }

        Worst log, exp;
        if (set == InstructionSet::avx2)
            measure<Avx2Ops> (logArguments, expArguments, log, exp);
        else
            measure<Sse2Ops> (logArguments, expArguments, log, exp);

        EXPECT_LE (log.error, 1.2e-7) << int (set) << " at " << log.argument;
        EXPECT_LE (exp.error, 2.0) << int (set) << " at " << exp.argument;
    }
}

// The quiet-signal gain e^2.5 comes out of the rest envelope's exp as the
// float the strips start from (within 1 ulp), on both sets.
TEST (LogExp4Test, RestEnvelopeGivesTheQuietSignalGain)
{
    const Float4 u = broadcast4 (-5.0f * -0.7213475108f);
    EXPECT_TRUE (qs::test::withinUlps (exp2<Sse2Ops> (u)[0], 12.182494f, 1));
    QS_REQUIRE_AVX2();
    EXPECT_TRUE (qs::test::withinUlps (exp2<Avx2Ops> (u)[0], 12.182494f, 1));
}
