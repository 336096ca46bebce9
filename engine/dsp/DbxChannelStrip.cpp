#include "engine/dsp/DbxChannelStrip.h"

#include "engine/dsp/ChannelBlock.h"
#include "engine/dsp/Float4.h"
#include "engine/dsp/InstructionSet.h"
#include "engine/dsp/LogExp4.h"
#include "engine/dsp/TimeConstant.h"

namespace
{
/** One biquad per lane (lane c for channel c), stepped one sample at a time. */
struct BiquadLanes
{
    Float4 b0 {}, b1 {}, b2 {}, a1 {}, a2 {}, x1 {}, x2 {}, y1 {}, y2 {};

    void load (const Biquad& f, int lane) noexcept
    {
        b0[lane] = f.b0;
        b1[lane] = f.b1;
        b2[lane] = f.b2;
        a1[lane] = f.a1;
        a2[lane] = f.a2;
        x1[lane] = f.x1;
        x2[lane] = f.x2;
        y1[lane] = f.y1;
        y2[lane] = f.y2;
    }

    void store (Biquad& f, int lane) const noexcept
    {
        f.x1 = x1[lane];
        f.x2 = x2[lane];
        f.y1 = y1[lane];
        f.y2 = y2[lane];
    }

    Float4 step (Float4 x) noexcept
    {
        const Float4 y = b0 * x + b1 * x1 + b2 * x2 + a1 * y1 + a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

struct OnePoleLanes
{
    Float4 b0 {}, b1 {}, a1 {}, x1 {}, y1 {};

    void load (const FirstOrderFilter& f, int lane) noexcept
    {
        b0[lane] = f.b0;
        b1[lane] = f.b1;
        a1[lane] = f.a1;
        x1[lane] = f.x1;
        y1[lane] = f.y1;
    }

    void store (FirstOrderFilter& f, int lane) const noexcept
    {
        f.x1 = x1[lane];
        f.y1 = y1[lane];
    }

    Float4 step (Float4 x) noexcept
    {
        const Float4 y = b0 * x + b1 * x1 + a1 * y1;
        x1 = x;
        y1 = y;
        return y;
    }
};

// The envelope runs as u = -0.5 e / ln 2, so that the gain e^(-0.5 e) is
// 2^u and the level -0.5 log2 of the power: the scalings leave the chain.
// The factor is negative, so a level L > e is a level below u, and the
// attack's square of the difference leaves one factor -2 ln 2 in its
// coefficient.
constexpr float toHalfLog2 = -0.7213475108f;     // -0.5 / ln 2
constexpr float fromHalfLog2 = -1.3862943649f;   // -2 ln 2

// 2^-t = 1 - t ln 2 + t^2 ln 2^2 / 2 - t^3 ln 2^3 / 6 for the envelope's
// drop t in one sample; within 1e-8 for |t| up to dropLimit.
constexpr float dropC1 = -0.6931471806f;
constexpr float dropC2 = 0.2402265070f;
constexpr float dropC3 = -0.0555041087f;
constexpr float dropLimit = 0.03125f;

/** The strips of up to two channels in lanes 0 and 1; unused lanes run on
    zeros. The input filters are the written arithmetic. In the side chain
    every biquad is split into its new input term and the terms of earlier
    samples, which are ready before the gain is; with both sections' input
    terms folded into one factor, the weighted side-chain sample is that
    factor times the gain plus the earlier terms.

    The gain is 2^u, and u drops by t in a sample: the gain of a sample is
    the gain before it times 2^-t as a cubic in t, whose coefficients are
    multiplied by everything else ahead of time, and every fourth sample
    the gain before it comes afresh from the exp of u, which has a whole
    sample to run off the chain. So the per-sample chain is: the cubic in
    t, the log, the envelope step. The log's polynomial is scaled by
    r = sqrt (attack coefficient) ahead of time, so that it gives r (level -
    u), whose square is the attack's drop. A drop too large for the cubic
    (an attack on a sudden rise of tens of dB) takes the exp of the new u
    instead; that is rare, so its branch is almost always predicted.
*/
template <class Ops, int channels>
struct StripLanes
{
    BiquadLanes inputHighPass2, preEmphasis, sideHighPass, sideWeighting;
    OnePoleLanes inputHighPass1;
    Float4 g {}, e {}, attack {}, release {};

    alignas (16) Float4 samples[blockSize];

    explicit StripLanes (DbxChannelStrip* const* strips) noexcept
        : attack (broadcast4 (strips[0]->attack)), release (broadcast4 (strips[0]->release))
    {
        for (int c = 0; c < channels; ++c)
        {
            const DbxChannelStrip& s = *strips[c];
            inputHighPass2.load (s.inputHighPass2, c);
            inputHighPass1.load (s.inputHighPass1, c);
            preEmphasis.load (s.preEmphasis, c);
            sideHighPass.load (s.sideHighPass, c);
            sideWeighting.load (s.sideWeighting, c);
            g[c] = s.gain;
            e[c] = s.envelope;
            attack[c] = s.attack;
            release[c] = s.release;
        }
    }

    void store (DbxChannelStrip* const* strips) const noexcept
    {
        for (int c = 0; c < channels; ++c)
        {
            DbxChannelStrip& s = *strips[c];
            inputHighPass2.store (s.inputHighPass2, c);
            inputHighPass1.store (s.inputHighPass1, c);
            preEmphasis.store (s.preEmphasis, c);
            sideHighPass.store (s.sideHighPass, c);
            sideWeighting.store (s.sideWeighting, c);
            s.gain = g[c];
            s.envelope = e[c];
        }
    }

    static Float4 dropGain (Float4 t, Float4 t2) noexcept
    {
        return Ops::mulAdd (t2, Ops::mulAdd (t, broadcast4 (dropC3), broadcast4 (dropC2)),
                            Ops::mulAdd (t, broadcast4 (dropC1), broadcast4 (1.0f)));
    }

    void process (float* const* out, const float* const* in, float inputGain, float outputGain) noexcept
    {
        const Float4 inScale = broadcast4 (4.0f * inputGain);
        const Float4 inputTerms = sideWeighting.b0 * sideHighPass.b0;

        // The chain's state in locals, so that nothing forces it out of
        // registers between samples.
        const BiquadLanes h = sideHighPass, w = sideWeighting;
        Float4 hx1 = h.x1, hx2 = h.x2, hy1 = h.y1, hy2 = h.y2;
        Float4 wx1 = w.x1, wx2 = w.x2, wy1 = w.y1, wy2 = w.y2;

        // The gain of the next sample is before * 2^-drop.
        Float4 before = g, drop {};
        Float4 u = e * toHalfLog2;
        const Float4 rest = broadcast4 (DbxChannelStrip::restEnvelope * toHalfLog2);
        const Float4 root = _mm_sqrt_ps (attack * -fromHalfLog2);
        const MinusLog2Scaled scaledLog (root);
        const Float4 fallScale = -release / root;
        const Float4 smallScale = root * (toHalfLog2 * 1e-7f), smallFloor = root * (toHalfLog2 * 1e-4f);
        const Float4 restRelease = -rest * release;

        // One sample; refresh takes the next sample's before from the exp of
        // u rather than from this sample's gain, which carries one rounding
        // more at each step.
        // The input filters do not depend on the compressor: their work
        // runs in the shadow of its chain, a sample ahead, so that in each
        // sample's instructions the chain's come first.
        const auto filtered = [&] (int i)
        {
            Float4 input {};
            for (int c = 0; c < channels; ++c)
                input[c] = in[c][i];

            return preEmphasis.step (inputHighPass1.step (inputHighPass2.step (input))) * inScale;
        };

        Float4 xNext = filtered (0);

        const auto sample = [&] (int i, bool refresh)
        {
            const Float4 x = xNext;

            const Float4 highPassRest = Ops::mulAdd (h.a1, hy1, Ops::mulAdd (h.b1, hx1, Ops::mulAdd (h.b2, hx2, h.a2 * hy2)));
            const Float4 weightingRest = Ops::mulAdd (w.a1, wy1, Ops::mulAdd (w.b1, wx1, Ops::mulAdd (w.b2, wx2, w.a2 * wy2)));
            const Float4 z = (x * inputTerms) * before;
            const Float4 zRest = z + Ops::mulAdd (w.b0, highPassRest, weightingRest);

            // s = z 2^-drop + the earlier terms, the cubic's coefficients
            // times z.
            const Float4 drop2 = drop * drop;
            const Float4 s = Ops::mulAdd (drop2, Ops::mulAdd (drop, z * dropC3, z * dropC2),
                                          Ops::mulAdd (drop, z * dropC1, zRest));

            const Float4 gain = before * dropGain (drop, drop2);
            const Float4 y = x * gain;
            const Float4 highPassed = Ops::mulAdd (h.b0, y, highPassRest);
            hx2 = hx1;
            hx1 = y;
            hy2 = hy1;
            hy1 = highPassed;
            wx2 = wx1;
            wx1 = highPassed;
            wy2 = wy1;
            wy1 = s;
            samples[i] = y;

            // The level -0.5 log2 (s^2 + 1e-7) is -log2 |s| plus
            // -0.5 log2 (1 + 1e-7 / s^2), which is -0.5 / ln 2 1e-7 / s^2
            // within 4e-9 down to s^2 = 1e-3. Below that the level is above
            // the rest level either way, so the term may stop there; its
            // reciprocal needs no more than 12 bits.
            const Float4 small = _mm_max_ps (_mm_rcp_ps (s * s) * smallScale, smallFloor);
            const Float4 d = minusLog2Magnitude<Ops> (s, small - u * root, scaledLog);   // r (level - u)

            // A level below u attacks; a level at or above it releases,
            // towards the rest level at most.
            const Float4 rising = d * d;
            const Float4 falling = _mm_max_ps (d * fallScale, Ops::mulAdd (u, release, restRelease));
            const Float4 next = Ops::whereNegative (d, rising, falling);

            if (i + 1 < blockSize)
                xNext = filtered (i + 1);

            before = refresh ? exp2<Ops> (u) : gain;
            drop = next;
            u = u - next;

            if (__builtin_expect (_mm_movemask_ps (reinterpret_cast<__m128> (absLanes (next) > dropLimit)) != 0, 0))
            {
                before = exp2<Ops> (u);
                drop = Float4 {};
            }
        };

        for (int i = 0; i < blockSize; i += 4)
        {
            sample (i, false);
            sample (i + 1, false);
            sample (i + 2, false);
            sample (i + 3, true);
        }

        sideHighPass.x1 = hx1;
        sideHighPass.x2 = hx2;
        sideHighPass.y1 = hy1;
        sideHighPass.y2 = hy2;
        sideWeighting.x1 = wx1;
        sideWeighting.x2 = wx2;
        sideWeighting.y1 = wy1;
        sideWeighting.y2 = wy2;
        g = before * dropGain (drop, drop * drop);
        e = u * fromHalfLog2;

        const float outScale = 0.08f * outputGain;

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < blockSize; ++i)
                out[c][i] = samples[i][c] * outScale;
    }
};

template <class Ops, int channels>
void processLanes (DbxChannelStrip* const* strips, float* const* out, const float* const* in,
                   float inputGain, float outputGain) noexcept
{
    StripLanes<Ops, channels> lanes (strips);
    lanes.process (out, in, inputGain, outputGain);
    lanes.store (strips);
}

template <int channels>
[[gnu::target ("avx2,fma"), gnu::flatten]]
void processLanesAvx2 (DbxChannelStrip* const* strips, float* const* out, const float* const* in,
                       float inputGain, float outputGain) noexcept
{
    processLanes<Avx2Ops, channels> (strips, out, in, inputGain, outputGain);
}

template <int channels>
void processLanesOn (InstructionSet set, DbxChannelStrip* const* strips, float* const* out, const float* const* in,
                     float inputGain, float outputGain) noexcept
{
    if (set == InstructionSet::avx2)
        processLanesAvx2<channels> (strips, out, in, inputGain, outputGain);
    else
        processLanes<Sse2Ops, channels> (strips, out, in, inputGain, outputGain);
}
} // namespace

void DbxChannelStrip::prepare (float rate) noexcept
{
    sampleRate = rate;
    inputHighPass1.sampleRate = rate;
    inputHighPass2.sampleRate = rate;
    preEmphasis.sampleRate = rate;
    sideHighPass.sampleRate = rate;
    sideWeighting.sampleRate = rate;

    designHighPass (inputHighPass2, 16.0f, 1.2f);
    designOnePoleHighPass (inputHighPass1, 16.0f);
    designFromFirstOrderSections (preEmphasis, 0.42, 1000.0, 0.42, 4000.0, 0.0, 125660.0, 1.0, 125660.0);
    designHighPass (sideHighPass, 16.0f, 1.2f);
    designFromFirstOrderSections (sideWeighting, 0.0396, 400.0, 0.0396, 3400.0, 1.0, 0.0, 1.0, 314.15);

    attack = timeConstantCoefficient (0.015f, rate);
    release = timeConstantCoefficient (0.15f, rate);
}

void DbxChannelStrip::reset() noexcept
{
    inputHighPass1.clearState();
    inputHighPass2.clearState();
    preEmphasis.clearState();
    sideHighPass.clearState();
    sideWeighting.clearState();
    gain = restGain;
    envelope = restEnvelope;
}

void DbxChannelStrip::process (float* out, const float* in, float inputGain, float outputGain, InstructionSet set) noexcept
{
    DbxChannelStrip* const strips[1] = { this };
    float* const outs[1] = { out };
    const float* const ins[1] = { in };
    processLanesOn<1> (set, strips, outs, ins, inputGain, outputGain);
}

void DbxChannelStrip::processPair (DbxChannelStrip& left, DbxChannelStrip& right,
                                   float* outLeft, const float* inLeft,
                                   float* outRight, const float* inRight,
                                   float inputGain, float outputGain, InstructionSet set) noexcept
{
    DbxChannelStrip* const strips[2] = { &left, &right };
    float* const outs[2] = { outLeft, outRight };
    const float* const ins[2] = { inLeft, inRight };
    processLanesOn<2> (set, strips, outs, ins, inputGain, outputGain);
}
