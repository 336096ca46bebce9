/*
 * Checks the block-based DSP building blocks against reference values worked out here: noise and
 * block arithmetic, filters and their designs, clipping curves, a gliding gain and a level meter.
 * Two kinds of reference are used: literals, allowed a few ulps or a stated tolerance, and loops
 * that repeat the same float operations in the same order and so demand equal bits. The helpers at
 * the top recompute the noise sequence and evaluate a filter's response from its coefficients.
 * Filters, gains and meters carry state from block to block, so in many tests the order of the
 * calls is part of what is checked.
 */
#include "engine/dsp/Biquad.h"
#include "engine/dsp/ChannelBlock.h"
#include "engine/dsp/Clipper.h"
#include "engine/dsp/FirstOrderFilter.h"
#include "engine/dsp/LevelMeter.h"
#include "engine/dsp/SmoothedGain.h"
#include "engine/dsp/TimeConstant.h"
#include "tests/engine/dsp/TestHelpers.h"

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using qs::test::withinUlps;

namespace
{
// Advances the state in place and returns it; the unsigned product wraps modulo 2^32, which the
// sequence relies on. From a state of 1 the first value is 1103527590.
std::uint32_t nextNoise (std::uint32_t& state)
{
    state = state * 1103515245u + 12345u;
    return state;
}

float noiseSample (std::uint32_t state)
{
    // Keeps the low 30 bits and scales them by 2^-29, which spans 0 to 2, then shifts that down to
    // be centred on 0. For 1103527590 the low bits are 29785766, giving 0.0554803 - 1 =
    // -0.9445197, the first literal in the noise test.
    return static_cast<float> (state & 0x3FFFFFFFu) * (1.0f / 536870912.0f) - 1.0f;
}

// Magnitude of a biquad's response at frequency hz.
double biquadGain (const Biquad& f, double hz)
{
    // z stands for a delay of one sample (z^-1 in the usual notation), hence the negative angle.
    // The rate comes from the filter itself, so it must be set before a gain is asked for.
    const std::complex<double> z = std::polar (1.0, -2.0 * M_PI * hz / f.sampleRate);
    const auto num = double (f.b0) + double (f.b1) * z + double (f.b2) * z * z;
    // The feedback terms are subtracted because these filters add a1 * y1 and a2 * y2 in their
    // difference equation; with the opposite sign convention the poles would be wrong.
    const auto den = 1.0 - double (f.a1) * z - double (f.a2) * z * z;
    return std::abs (num / den);
}

double onePoleGain (const FirstOrderFilter& f, double hz)
{
    const std::complex<double> z = std::polar (1.0, -2.0 * M_PI * hz / f.sampleRate);
    return std::abs ((double (f.b0) + double (f.b1) * z) / (1.0 - double (f.a1) * z));
}
} // namespace

TEST (Noise, SharedBlockHoldsTheFirst32ValuesOfTheSequenceTimes1e10)
{
    // Fixed values pin the local generator itself, so that a mistake shared by it and the block
    // under test would still show.
    const float firstFour[] = { -0.94451970f, -0.29703480f, 0.23460603f, -0.86186445f };
    const auto& block = getAntiDenormalNoise();
    std::uint32_t state = 1;

    for (int i = 0; i < blockSize; ++i)
    {
        const float value = noiseSample (nextNoise (state));
        EXPECT_EQ (block.samples[i], value * 1e-10f) << i;
        if (i < 4)
        {
            EXPECT_TRUE (withinUlps (value, firstFour[i], 1)) << i;
        }
    }
}

TEST (Noise, FillBlockModes)
{
    ChannelBlock block;

    for (int mode : { 0, 3, -1 })
    {
        // Ones are written first, so the zeros found afterwards must come from the second call and
        // not from a block that was already clear.
        fillBlock (block.data(), 1);
        fillBlock (block.data(), mode);
        for (float x : block.samples)
            EXPECT_EQ (x, 0.0f) << mode;
    }

    fillBlock (block.data(), 1);
    for (float x : block.samples)
        EXPECT_EQ (x, 1.0f);

    ChannelBlock first, second;
    fillBlock (first.data(), 2);
    fillBlock (second.data(), 2);
    // A single differing sample is enough: a generator that started again at each call would give
    // two equal blocks.
    bool differs = false;
    for (int i = 0; i < blockSize; ++i)
    {
        EXPECT_GE (first.samples[i], -1.0f);
        EXPECT_LT (first.samples[i], 1.0f);
        differs = differs || first.samples[i] != second.samples[i];
    }
    EXPECT_TRUE (differs) << "the generator carries its state from call to call";
}

TEST (BlockOperations, ComputeSampleBySample)
{
    ChannelBlock a, b, dst;
    // a climbs from -3 in steps of 0.5 and so takes negative values, zero (at i = 6) and positive
    // ones; b is 1, 1/2, 1/3 and so on, mostly values that a float must round.
    for (int i = 0; i < blockSize; ++i)
    {
        a.samples[i] = float (i) * 0.5f - 3.0f;
        b.samples[i] = 1.0f / float (i + 1);
    }

    // The ASSERT inside returns from the lambda only, so after a mismatch the test goes on to the
    // next operation.
    const auto check = [&] (auto expected)
    {
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (dst.samples[i], expected (i)) << i;
    };

    copyBlock (dst.data(), a.data());
    check ([&] (int i) { return a.samples[i]; });
    addBlocks (dst.data(), a.data(), b.data());
    check ([&] (int i) { return a.samples[i] + b.samples[i]; });
    subtractBlocks (dst.data(), a.data(), b.data());
    check ([&] (int i) { return a.samples[i] - b.samples[i]; });
    scaleBlock (dst.data(), a.data(), 0.3f);
    check ([&] (int i) { return a.samples[i] * 0.3f; });
    // Works on what scaleBlock left in dst, so these two calls must stay in this order.
    accumulateBlock (dst.data(), b.data());
    check ([&] (int i) { return a.samples[i] * 0.3f + b.samples[i]; });
    copyBlock (dst.data(), a.data());
    accumulateScaledBlock (dst.data(), b.data(), 7.0f);
    check ([&] (int i) { return a.samples[i] + b.samples[i] * 7.0f; });
    subtractFromBlock (dst.data(), b.data());
    // Written as the same chain of operations, not shortened to b * 6, because float rounding
    // depends on the order and the comparison is exact.
    check ([&] (int i) { return a.samples[i] + b.samples[i] * 7.0f - b.samples[i]; });
    copyBlock (dst.data(), a.data());
    multiplyBlock (dst.data(), -2.0f);
    check ([&] (int i) { return a.samples[i] * -2.0f; });
}

TEST (TimeConstant, UsesTheBase2Point7185)
{
    struct Case { float seconds, rate, expected; };
    // The coefficient is 1 - 2.7185^(-1 / (seconds * rate)). For 0.015 s at 44100 Hz the exponent
    // is -1 / 661.5, which gives about 0.0015107.
    const Case cases[] = {
        { 0.015f, 44100.0f, 0.0015107f },
        { 0.15f, 44100.0f, 0.00015117f },
        { 0.023f, 44100.0f, 0.0009855032f },
        { 0.67f, 44100.0f, 0.000033855438f },
    };

    // The tolerance is relative, as the values span almost two decades. It is wider than the shift
    // of about 8e-5 that the choice of base makes, so the check after the loop is the one that
    // tells the bases apart.
    for (const auto& c : cases)
        EXPECT_NEAR (timeConstantCoefficient (c.seconds, c.rate), c.expected, c.expected * 2e-4f) << c.seconds;

    // With e instead of 2.7185 the value would differ in the fourth digit.
    EXPECT_GT (std::abs (timeConstantCoefficient (0.015f, 44100.0f) - (1.0f - std::exp (-1.0f / (0.015f * 44100.0f)))), 1e-9f);
}

TEST (Filters, SectionsRunTheirDifferenceEquations)
{
    Biquad bq;
    bq.b0 = 0.5f; bq.b1 = 0.25f; bq.b2 = -0.125f; bq.a1 = 0.3f; bq.a2 = -0.2f;
    // A history other than zero makes the first two outputs depend on all four state values, so a
    // swapped or ignored one shows at once.
    bq.x1 = 0.1f; bq.x2 = -0.2f; bq.y1 = 0.05f; bq.y2 = 0.4f;
    // Taken before the block runs: it supplies the starting history for the reference loop and is
    // later the filter for the in-place run.
    Biquad copy = bq;

    ChannelBlock in, out;
    fillBlock (in.data(), 2);
    filterBlock (bq, out.data(), in.data());

    float x1 = copy.x1, x2 = copy.x2, y1 = copy.y1, y2 = copy.y2;
    for (int i = 0; i < blockSize; ++i)
    {
        const float x = in.samples[i];
        const float y = copy.b0 * x + copy.b1 * x1 + copy.b2 * x2 + copy.a1 * y1 + copy.a2 * y2;
        // The older value of each pair is overwritten first; the other way round both would hold
        // the newest sample.
        x2 = x1; x1 = x; y2 = y1; y1 = y;
        ASSERT_EQ (out.samples[i], y) << i;
    }
    // The state must be written back to the filter, or the next block would start from a stale
    // history and click.
    EXPECT_EQ (bq.y1, y1);
    EXPECT_EQ (bq.y2, y2);
    EXPECT_EQ (bq.x1, x1);
    EXPECT_EQ (bq.x2, x2);

    // Overwrites the input, so it has to come after the reference loop that reads it.
    filterBlockInPlace (copy, in.data());
    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (in.samples[i], out.samples[i]) << "in place equals out of place";

    FirstOrderFilter f;
    f.b0 = 0.9f; f.b1 = -0.9f; f.a1 = 0.8f; f.x1 = 0.3f; f.y1 = -0.1f;
    ChannelBlock ones;
    fillBlock (ones.data(), 1);
    float fx1 = 0.3f, fy1 = -0.1f;
    // With an input of ones and b1 = -b0, only the first sample sees a step: 0.9 - 0.27 - 0.08 =
    // 0.55. From then on the two input terms cancel and the output decays by 0.8 a sample, so the
    // next is 0.44.
    filterOnePoleInPlace (f, ones.data());
    for (int i = 0; i < blockSize; ++i)
    {
        const float y = 0.9f * 1.0f + -0.9f * fx1 + 0.8f * fy1;
        fx1 = 1.0f; fy1 = y;
        ASSERT_EQ (ones.samples[i], y) << i;
    }
}

TEST (Filters, DesignsHaveTheirPrototypesGains)
{
    Biquad lp, hp;
    lp.sampleRate = hp.sampleRate = 48000.0f;
    // A marker in the history, to show that a design changes coefficients only and can be repeated
    // while audio runs through the filter.
    lp.x1 = 3.0f;
    designLowPass (lp, 1000.0f, 1.4142f);
    designHighPass (hp, 1000.0f, 1.4142f);

    EXPECT_EQ (lp.x1, 3.0f) << "design leaves the state";
    EXPECT_NEAR (biquadGain (lp, 0.0), 1.0, 1e-5);
    EXPECT_NEAR (biquadGain (lp, 24000.0), 0.0, 1e-5);
    EXPECT_NEAR (biquadGain (hp, 0.0), 0.0, 1e-5);
    EXPECT_NEAR (biquadGain (hp, 24000.0), 1.0, 1e-5);
    // With b1 = 2 * b0 and b2 = b0 the numerator is b0 * (1 + z)^2, a double zero at Nyquist,
    // where z is -1. The high-pass has b0 * (1 - z)^2, a double zero at DC.
    EXPECT_EQ (lp.b1, 2.0f * lp.b0);
    EXPECT_EQ (lp.b2, lp.b0);
    EXPECT_EQ (hp.b1, -2.0f * hp.b0);
    // Designed with the same arguments, both filters share their poles; only the zeros differ.
    EXPECT_EQ (lp.a2, hp.a2);

    FirstOrderFilter one;
    one.sampleRate = 44100.0f;
    designOnePoleHighPass (one, 16.0f);
    EXPECT_EQ (one.b1, -one.b0);
    EXPECT_NEAR (onePoleGain (one, 0.0), 0.0, 1e-7);
    EXPECT_NEAR (onePoleGain (one, 22050.0), 1.0, 1e-6);
}

TEST (Filters, MappedSectionsKeepDcAndNyquistGains)
{
    // The analogue section is (A * s + B) / (C * s + D), with B and D in radians per second when A
    // and C are 1.
    struct Case { double A, B, C, D; };
    const Case cases[] = {
        { 0.42, 1000.0, 0.42, 4000.0 },     // shelf: zero below the pole
        { 0.0396, 400.0, 0.0396, 3400.0 },
        { 0.0, 125660.0, 1.0, 125660.0 },   // low-pass: no zero
        { 1.0, 0.0, 1.0, 314.15 },          // high-pass: zero at DC
        { 1.0, 5000.0, 1.0, 500.0 },        // zero above the pole
    };

    for (const auto& c : cases)
    {
        FirstOrderFilter f;
        f.sampleRate = 44100.0f;
        mapFirstOrderSection (f, c.A, c.B, c.C, c.D);

        const double dc = c.B / c.D;
        const double P = M_PI * 44100.0;
        // The magnitude of the analogue section at s = jP, where P is half the sample rate as an
        // angular frequency. The first case gives 0.25 at DC and about 0.998 here.
        const double nyquist = std::sqrt ((c.B * c.B + c.A * P * c.A * P) / (c.D * c.D + c.C * P * c.C * P));

        // The 1 added to dc keeps the tolerance above zero for the high-pass case, whose DC gain
        // is 0.
        EXPECT_NEAR (onePoleGain (f, 0.0), dc, 1e-4 * (1.0 + dc)) << c.A << " " << c.B;
        // Sections with A or B at zero, the pure low-pass and high-pass, are compared at DC only.
        if (c.B > 0.0 && c.A > 0.0)
        {
            EXPECT_NEAR (onePoleGain (f, 22050.0), nyquist, 2e-3 * nyquist) << c.A << " " << c.B;
        }
    }

    Biquad product;
    product.sampleRate = 44100.0f;
    designFromFirstOrderSections (product, 0.42, 1000.0, 0.42, 4000.0, 0.0, 125660.0, 1.0, 125660.0);
    FirstOrderFilter s1, s2;
    mapFirstOrderSection (s1, 0.42, 1000.0, 0.42, 4000.0);
    mapFirstOrderSection (s2, 0.0, 125660.0, 1.0, 125660.0);
    EXPECT_EQ (product.b0, s1.b0 * s2.b0);
    EXPECT_EQ (product.b1, s1.b0 * s2.b1 + s1.b1 * s2.b0);
    EXPECT_EQ (product.b2, s1.b1 * s2.b1);
    EXPECT_EQ (product.a1, s1.a1 + s2.a1);
    // Multiplying (1 - a1 * z) by (1 - a1' * z) gives 1 - (a1 + a1') * z + a1 * a1' * z^2. The
    // biquad subtracts its a2 term, so the product enters with a minus sign.
    EXPECT_EQ (product.a2, -s1.a1 * s2.a1);
}

TEST (ClipperTest, ReferenceCurves)
{
    // a and b are the upper and lower limits, c and d the points where the upper and lower knees
    // begin.
    struct Case { int type; float a, b, c, d, x, expected; };
    // Type 0 clamps. Type 1 bends by x - (x - c)^2 / (4 * (a - c)): at 0.85 that is 0.85 - 0.0225
    // / 1.2 = 0.83125, and the limit is met at c + 2 * (a - c) = 1.3. Type 4 gives type 1's output
    // divided by its input, a gain. Type 3 gives what type 1 takes off a positive input, so 2
    // yields 1. Type 2 has a sine knee, and type 7 passes the input on.
    const Case cases[] = {
        { 0, 0.5f, -0.25f, 0.0f, 0.0f, 0.7f, 0.5f },
        { 0, 0.5f, -0.25f, 0.0f, 0.0f, -0.7f, -0.25f },
        { 0, 0.5f, -0.25f, 0.0f, 0.0f, 0.1f, 0.1f },
        { 1, 1.0f, -1.0f, 0.7f, -0.7f, 0.5f, 0.5f },
        { 1, 1.0f, -1.0f, 0.7f, -0.7f, 0.7f, 0.7f },
        { 1, 1.0f, -1.0f, 0.7f, -0.7f, 0.85f, 0.83125f },
        { 1, 1.0f, -1.0f, 0.7f, -0.7f, -0.85f, -0.83125f },
        { 1, 1.0f, -1.0f, 0.7f, -0.7f, 1.3f, 1.0f },
        { 1, 1.0f, -1.0f, 0.7f, -0.7f, 5.0f, 1.0f },
        { 1, 1.0f, -1.0f, 0.7f, -0.7f, -1.5f, -1.0f },
        { 4, 1.0f, -1.0f, 0.7f, -0.7f, 0.85f, 0.83125f / 0.85f },
        { 4, 1.0f, -1.0f, 0.7f, -0.7f, 0.5f, 1.0f },
        { 4, 1.0f, -1.0f, 0.7f, -0.7f, 2.0f, 0.5f },
        { 4, 1.0f, -1.0f, 0.7f, -0.7f, -2.0f, 0.5f },
        { 3, 1.0f, 0.0f, 0.5f, 0.0f, 0.4f, 0.0f },
        { 3, 1.0f, 0.0f, 0.5f, 0.0f, 0.75f, 0.03125f },
        { 3, 1.0f, 0.0f, 0.5f, 0.0f, 2.0f, 1.0f },
        { 2, 1.0f, -1.0f, 0.5f, -0.5f, 0.4f, 0.4f },
        { 2, 1.0f, -1.0f, 0.5f, -0.5f, 0.75f, 0.5f + 0.5f * std::sin (0.5f) },
        { 2, 1.0f, -1.0f, 0.5f, -0.5f, -0.75f, -0.5f - 0.5f * std::sin (0.5f) },
        { 2, 1.0f, -1.0f, 0.5f, -0.5f, 1.3f, 1.0f },
        { 7, 1.0f, -1.0f, 0.5f, -0.5f, 3.0f, 3.0f },
    };

    for (const auto& c : cases)
    {
        Clipper clipper;
        clipper.setup (c.type, c.a, c.b, c.c, c.d);
        EXPECT_TRUE (withinUlps (clipper.processSample (c.x), c.expected, 2)) << "type " << c.type << " x " << c.x;

        float buffer[5] = { c.x, c.x, c.x, c.x, c.x };   // the four-wide path and the tail
        clipper.process (buffer, 5);
        for (float y : buffer)
            EXPECT_EQ (y, clipper.processSample (c.x)) << "type " << c.type << " x " << c.x;
    }
}

TEST (ClipperTest, QuadraticVectorPathsGiveTheScalarBits)
{
    // Mirrored curves take the odd shortcut; the others, and a mirrored
    // curve whose upper knee lies below 0, must not.
    struct Case { float a, b, c, d; bool odd; };
    const Case cases[] = {
        { 0.5f, -0.5f, 0.2f, -0.2f, true },
        { 1.0f, -1.0f, 0.7f, -0.7f, true },
        { 0.5f, -0.25f, 0.2f, -0.1f, false },
        { 0.5f, -0.5f, 0.2f, -0.3f, false },
        { 0.5f, -0.5f, -0.1f, 0.1f, false },
    };

    // Signed zeros, infinities and NaNs are the inputs where a vector minimum, maximum or sign
    // trick most easily parts from scalar comparisons.
    std::vector<float> inputs = { 0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(), std::nanf (""), -std::nanf ("") };
    for (float x = -3.0f; x <= 3.0f; x += 0.0007f)
        inputs.push_back (x);
    // Steps through every float within 0.1 % of each edge, where a branch and a lane mask could
    // disagree. For the first curve the upper knee runs from 0.2 to 0.2 + 2 * 0.3 = 0.8, for the
    // second from 0.7 to 1.3.
    for (float edge : { 0.2f, 0.8f, 0.7f, 1.3f, 0.1f, 0.9f })
        for (float x = edge * 0.999f; x <= edge * 1.001f; x = std::nextafter (x, 2.0f))
        {
            inputs.push_back (x);
            inputs.push_back (-x);
        }
    // Fills the last group of four, so that no input is left to the tail.
    while (inputs.size() % 4 != 0)
        inputs.push_back (0.5f);

    for (const auto& c : cases)
    {
        Clipper clipper;
        clipper.setup (1, c.a, c.b, c.c, c.d);
        // Confirms which path the curve takes; otherwise the comparison below could pass without
        // the shortcut ever being used.
        EXPECT_EQ (clipper.getQuadraticLanes().odd, c.odd) << c.a << " " << c.b << " " << c.c << " " << c.d;

        std::vector<float> vector = inputs;
        clipper.process (vector.data(), static_cast<int> (vector.size()));

        for (size_t i = 0; i < inputs.size(); ++i)
        {
            const float expected = clipper.processSample (inputs[i]);
            // Compares bits, since == would reject equal NaNs and accept 0 for -0.
            ASSERT_EQ (std::memcmp (&vector[i], &expected, sizeof (float)), 0)
                << "x " << inputs[i] << " gives " << vector[i] << ", not " << expected << " (odd " << c.odd << ")";
        }
    }
}

TEST (ClipperTest, QuadraticKneeIsContinuousAndBounded)
{
    Clipper clipper;
    clipper.setup (1, 0.5f, -0.5f, 0.2f, -0.2f);
    float previous = clipper.processSample (-3.0f);

    for (float x = -3.0f; x <= 3.0f; x += 0.001f)
    {
        const float y = clipper.processSample (x);
        EXPECT_LE (std::abs (y), 0.5f);
        EXPECT_GE (y, previous - 1e-6f) << "monotonic at " << x;
        // The curve's slope is at most 1, so a step of 0.001 may raise the output by no more than
        // that; the rest is room for rounding.
        EXPECT_LE (y - previous, 0.0011f) << "no jump at " << x;
        previous = y;
    }
}

TEST (SmoothedGainTest, GlidesAndSnapsToZero)
{
    SmoothedGain gain;
    gain.setValue (1.0f);
    // Each advance covers 0.08 of the distance left to the target: 0.08, then 0.08 + 0.92 * 0.08 =
    // 0.1536, then 0.221312.
    const float expected[] = { 0.08f, 0.1536f, 0.221312f };

    for (float e : expected)
    {
        gain.advance();
        EXPECT_TRUE (withinUlps (gain.current, e, 1));
    }

    gain.setValue (0.0f);
    int blocks = 0;
    float last = gain.current;
    // A fall by a factor of 0.92 would take very long to reach zero, so the loop depends on the
    // snap, which comes after roughly 148 blocks. The block limit ends the loop if it never does.
    while (gain.current != 0.0f && blocks < 1000)
    {
        last = gain.current;
        gain.advance();
        ++blocks;
    }
    EXPECT_EQ (gain.current, 0.0f);
    EXPECT_GE (last, 1e-6f) << "snaps only once below 1e-6";
    // The value that would have followed is already under the threshold; with the check above,
    // this pins the snap to the right block.
    EXPECT_LT (last * 0.92f, 1e-6f);
    EXPECT_LT (blocks, 1000);
}

TEST (LevelMeterTest, StartUpCoefficients)
{
    LevelMeter meter;
    EXPECT_EQ (meter.sampleRate, 44100.0f);
    // One output per block of 32 samples: 44100 / 32. The smoothing filter runs at this rate,
    // while attack and release run at the sample rate.
    EXPECT_EQ (meter.blockRate, 1378.125f);
    EXPECT_EQ (meter.getOutput(), 1e-6f);
    EXPECT_EQ (meter.mode, 0);
    EXPECT_TRUE (withinUlps (meter.attackCoef, 0.0009855032f, 2));
    EXPECT_TRUE (withinUlps (meter.releaseCoef, 0.000033855438f, 2));
    EXPECT_TRUE (withinUlps (meter.b0, 0.038133632f, 2));
    // Equal feed-forward terms make a first-order low-pass with its zero at Nyquist. Its DC gain,
    // 2 * b0 / (1 - a1), is 1, so smoothing does not shift a steady reading.
    EXPECT_EQ (meter.b1, meter.b0);
    EXPECT_TRUE (withinUlps (meter.a1, 0.92373276f, 2));

    meter.setMode (1);
    EXPECT_EQ (meter.attackTime, 0.0014f);
    const float w = 1795.1959f;
    // The bilinear transform's constant, twice the block rate. With w as the corner in radians per
    // second, b0 is about 0.394 and a1 about 0.211.
    const float c = 2.0f * 1378.125f;
    EXPECT_TRUE (withinUlps (meter.b0, w / (c + w), 4));
    EXPECT_TRUE (withinUlps (meter.a1, (c - w) / (c + w), 4));
}

TEST (LevelMeterTest, PrepareIgnoresRateChangesOfOneHertzOrLess)
{
    LevelMeter meter;
    meter.setMode (1);
    const struct { float attack, release, b0, a1; } before { meter.attackCoef, meter.releaseCoef, meter.b0, meter.a1 };

    // The rate is compared with the one in use, not with the last one asked for: 44099 is 2 Hz
    // from the call before it, yet only 1 Hz from 44100.
    for (float rate : { 44100.0f, 44101.0f, 44099.0f })
    {
        meter.prepare (rate);
        EXPECT_EQ (meter.sampleRate, 44100.0f);
        EXPECT_EQ (meter.attackCoef, before.attack);
        EXPECT_EQ (meter.releaseCoef, before.release);
        EXPECT_EQ (meter.b0, before.b0);
        EXPECT_EQ (meter.a1, before.a1);
    }

    meter.prepare (48000.0f);
    EXPECT_EQ (meter.sampleRate, 48000.0f);
    EXPECT_EQ (meter.blockRate, 1500.0f);
    EXPECT_EQ (meter.attackCoef, timeConstantCoefficient (0.0014f, 48000.0f));
    EXPECT_NE (meter.b0, before.b0);
}

TEST (LevelMeterTest, FloorCeilingAndDecay)
{
    LevelMeter meter;
    meter.setMode (1);
    ChannelBlock silence, full;
    fillBlock (silence.data(), 0);
    fillBlock (full.data(), 1);

    for (int i = 0; i < 2000; ++i)
    {
        meter.processBlock (full.data());
        ASSERT_LE (meter.envelope, 2.0f);
    }
    EXPECT_EQ (meter.envelope, 2.0f) << "5.2 times full scale is held at the ceiling";
    EXPECT_NEAR (meter.getOutput(), 2.0f, 1e-4f);

    const float before = meter.envelope;
    meter.decayBlock();
    float expected = before;
    // Multiplied once per sample, not raised to a power, so that the rounding matches exactly. One
    // block lowers the envelope by about 0.11 %.
    for (int i = 0; i < blockSize; ++i)
        expected *= 1.0f - meter.releaseCoef;
    EXPECT_EQ (meter.envelope, expected);

    // Falling from 2 to 1e-6 takes some 13,400 blocks, so most of this run sits on the floor and
    // shows that it holds.
    for (int i = 0; i < 200000; ++i)
    {
        meter.processBlock (silence.data());
        ASSERT_GE (meter.envelope, 1e-6f);
        ASSERT_GE (meter.getOutput(), 1e-6f * 0.9999f);
    }
    EXPECT_EQ (meter.envelope, 1e-6f);
    EXPECT_NEAR (meter.getOutput(), 1e-6f, 1e-12f);

    meter.reset();
    // A reset envelope lies below the floor, which applies again from the next block; the
    // published output starts at the floor, so its logarithm stays finite.
    EXPECT_EQ (meter.envelope, 0.0f);
    EXPECT_EQ (meter.getOutput(), 1e-6f);
}

// The "180" meter's scale is read against the peak of the signal it
// measures: a steady tone reads about 14 dB above its peak (a scale of 5.2,
// 14.3 dB, less the follower's ripple), so the scale's 0 dB stands for a
// peak near -14 dBFS, as the manual says.
TEST (LevelMeterTest, ASteadyToneReadsFourteenDecibelsAboveItsPeak)
{
    // The loudest peak times 5.2 is 1.04, still under the ceiling of 2, which would otherwise
    // flatten the reading.
    for (float peak : { 0.003f, 0.02f, 0.2f })
    {
        LevelMeter meter;
        meter.setMode (1);
        ChannelBlock block;
        // Counts on across blocks to keep the sine's phase continuous; a restart in each block
        // would add steps to the tone.
        int n = 0;

        for (int b = 0; b < 4000; ++b)
        {
            for (int i = 0; i < blockSize; ++i, ++n)
                block.data()[i] = peak * std::sin (2.0f * 3.14159265f * 1000.0f * (float) n / 44100.0f);

            meter.processBlock (block.data());
        }

        EXPECT_NEAR (20.0f * std::log10 (meter.getOutput()) - 20.0f * std::log10 (peak), 14.1f, 0.2f) << peak;
    }
}

// Whoever shows the meter must tell a held reading from a fed one, fall at
// the meter's own rate while none comes, and have the meter resume from that
// fall: the count moves with every published output, the rate is what
// silence gives, and a lowering applies once, at the next block.
TEST (LevelMeterTest, CountsItsOutputsFallsAtItsRateAndResumesFromALowering)
{
    for (float rate : { 44100.0f, 96000.0f })
    {
        LevelMeter meter;
        meter.setMode (1);
        meter.prepare (rate);
        ChannelBlock silence, tone;
        fillBlock (silence.data(), 0);
        fillBlock (tone.data(), 1);
        // A constant 0.1 settles near 0.52 after the meter's scale, clear of both floor and
        // ceiling.
        multiplyBlock (tone.data(), 0.1f);

        const auto count = meter.getPublishedCount();
        meter.processBlock (tone.data());
        meter.decayBlock();
        EXPECT_EQ (meter.getPublishedCount(), count + 2u) << "both kinds of block publish";

        for (int i = 0; i < 4000; ++i)
            meter.processBlock (tone.data());

        // One second of silence, once the smoothing has caught up with the fall.
        const auto blocksPerSecond = (int) (rate / (float) blockSize);
        for (int i = 0; i < blocksPerSecond / 10; ++i)
            meter.processBlock (silence.data());

        const auto before = 20.0f * std::log10 (meter.getOutput());
        for (int i = 0; i < blocksPerSecond; ++i)
            meter.processBlock (silence.data());

        const auto fallen = before - 20.0f * std::log10 (meter.getOutput());
        EXPECT_NEAR (meter.getReleaseDbPerSecond(), fallen, 0.1f) << rate;
        // A decay by e is 8.686 dB, and 8.686 / 0.67 s is 12.96 dB per second, whatever the sample
        // rate.
        EXPECT_NEAR (meter.getReleaseDbPerSecond(), 12.96f, 0.1f) << "a release time constant of 0.67 s";

        // Lowered below the tone's reading: the next block (silent, as when
        // audio comes back on silence) starts there, and the tone then lifts
        // the meter again; the lowering is used once.
        for (int i = 0; i < 4000; ++i)
            meter.processBlock (tone.data());

        const auto toneReading = meter.getOutput();
        meter.lowerTo (toneReading * 0.01f);
        meter.processBlock (silence.data());
        EXPECT_LE (meter.getOutput(), toneReading * 0.01f);

        for (int i = 0; i < 2000; ++i)
            meter.processBlock (tone.data());

        EXPECT_NEAR (meter.getOutput(), toneReading, toneReading * 1e-3f) << "the tone lifts it back";

        // A lowering above the reading changes nothing, nor does one to zero go below the floor.
        LevelMeter twin;
        twin.setMode (1);
        twin.prepare (rate);
        // Clears the history left by the steps above, so that the meter starts level with the
        // fresh twin and exact equality can be asked for.
        meter.reset();

        for (int i = 0; i < 50; ++i)
        {
            if (i == 10)
                meter.lowerTo (100.0f);

            meter.processBlock (tone.data());
            twin.processBlock (tone.data());
            ASSERT_EQ (meter.getOutput(), twin.getOutput()) << "block " << i;
        }

        meter.lowerTo (0.0f);
        meter.decayBlock();
        EXPECT_EQ (meter.envelope, 1e-6f);
    }
}
