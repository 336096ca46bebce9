#include "engine/dsp/DolbyChannelStrip.h"

#include "engine/dsp/ChannelBlock.h"
#include "engine/dsp/Float4.h"
#include "engine/dsp/InstructionSet.h"
#include "engine/dsp/TimeConstant.h"

#include <cmath>
#include <cstring>
#include <tuple>

namespace
{
// Lane order of the band vectors: the residual first, then low, high and very
// high; the filters run in lanes 1 to 3 and the residual is formed in lane 0.
// In the written band order (low, residual, high, very high) band b sits in
// lane laneOfBand[b].
enum Lane { residualLane = 0, lowLane = 1, highLane = 2, veryHighLane = 3 };
constexpr int laneOfBand[DolbyChannelStrip::numBands] = { lowLane, residualLane, highLane, veryHighLane };

/** The bands of one strip in a Float4, or of two strips in a Float8 (strip c
    in lanes 4c to 4c + 3), so that AVX2 runs both channels in one vector.
    Ops is Sse2Ops or Avx2Ops (InstructionSet.h). On AVX2 the envelope's
    step is rearranged so that its chain is two fused multiply-adds, a
    maximum and a select, and the clippers' polynomials are fused; that
    moves the output by some 1e-7 relative RMS on the tests' programme,
    since the band envelopes feed back through a gain of up to 10 and a
    rounding does not stay put.
*/
template <typename V, class Ops>
struct StripKernel
{
    static constexpr int strips = sizeof (V) / sizeof (Float4);

    DolbyChannelStrip* strip[strips];
    float* out[strips];
    const float* in[strips];

    // Per sample: the filters' input terms, then the clipped band vectors.
    alignas (sizeof (V)) V bands[blockSize];

    // Filter lanes [unused, low-pass 80, high-pass 3k, high-pass 9k].
    V b0, b1, b2, a1, a2, x1, x2, y1, y2;

    V envelope, attack, release;

    // The envelope step's constants: the attack's root r, and 0.01 r,
    // 10 r and 110 r; the release over r.
    V root, root001, root10, root110, releaseOverRoot;
    Clipper::QuadraticLanesOf<V> bandClip;

    /** One Float4 per strip, side by side. */
    template <typename Part>
    static V fromStrips (Part&& part) noexcept
    {
        if constexpr (strips == 1)
            return part (0);
        else
            return __builtin_shufflevector (part (0), part (1), 0, 1, 2, 3, 4, 5, 6, 7);
    }

    /** Every lane of strip c's part holds x[c]. */
    static V inputLanes (const float* const* x, int i) noexcept
    {
        return fromStrips ([x, i] (int c) { return broadcast4 (x[c][i]); });
    }

    /** Lane j of every strip's part from lane k[j] of a, or of b for k[j] >= 4. */
    template <int k0, int k1, int k2, int k3>
    static V shuffleStrips (V a, V b) noexcept
    {
        constexpr auto pick = [] (int k, int c) { return k < 4 ? 4 * c + k : 4 * strips + 4 * c + k - 4; };
        if constexpr (strips == 1)
            return __builtin_shufflevector (a, b, pick (k0, 0), pick (k1, 0), pick (k2, 0), pick (k3, 0));
        else
            return __builtin_shufflevector (a, b, pick (k0, 0), pick (k1, 0), pick (k2, 0), pick (k3, 0),
                                            pick (k0, 1), pick (k1, 1), pick (k2, 1), pick (k3, 1));
    }

    /** Rows become columns within every strip's part (four by four). */
    static void transposeStrips (V& r0, V& r1, V& r2, V& r3) noexcept
    {
        const V t0 = shuffleStrips<0, 4, 1, 5> (r0, r1), t1 = shuffleStrips<2, 6, 3, 7> (r0, r1);
        const V t2 = shuffleStrips<0, 4, 1, 5> (r2, r3), t3 = shuffleStrips<2, 6, 3, 7> (r2, r3);
        r0 = shuffleStrips<0, 1, 4, 5> (t0, t2);
        r1 = shuffleStrips<2, 3, 6, 7> (t0, t2);
        r2 = shuffleStrips<0, 1, 4, 5> (t1, t3);
        r3 = shuffleStrips<2, 3, 6, 7> (t1, t3);
    }

    StripKernel (DolbyChannelStrip* const* s, float* const* o, const float* const* i) noexcept
    {
        for (int c = 0; c < strips; ++c)
        {
            strip[c] = s[c];
            out[c] = o[c];
            in[c] = i[c];
        }

        const auto filterLanes = [this] (float Biquad::*field)
        {
            return fromStrips ([this, field] (int c)
            {
                const DolbyChannelStrip& t = *strip[c];
                return Float4 { 0.0f, t.lowPass80.*field, t.highPass3k.*field, t.highPass9k.*field };
            });
        };
        b0 = filterLanes (&Biquad::b0);
        b1 = filterLanes (&Biquad::b1);
        b2 = filterLanes (&Biquad::b2);
        a1 = filterLanes (&Biquad::a1);
        a2 = filterLanes (&Biquad::a2);
        x1 = filterLanes (&Biquad::x1);
        x2 = filterLanes (&Biquad::x2);
        y1 = filterLanes (&Biquad::y1);
        y2 = filterLanes (&Biquad::y2);

        const auto bandLanes = [this] (float DolbyChannelStrip::Band::*field)
        {
            return fromStrips ([this, field] (int c)
            {
                Float4 v {};
                for (int b = 0; b < DolbyChannelStrip::numBands; ++b)
                    v[laneOfBand[b]] = strip[c]->bands[b].*field;
                return v;
            });
        };
        envelope = bandLanes (&DolbyChannelStrip::Band::envelope);
        attack = bandLanes (&DolbyChannelStrip::Band::attack);
        release = bandLanes (&DolbyChannelStrip::Band::release);
        root = attack;
        for (int j = 0; j < 4 * strips; ++j)
            root[j] = std::sqrt (attack[j]);
        root001 = 0.01f * root;
        root10 = 10.0f * root;
        root110 = 110.0f * root;
        releaseOverRoot = release / root;

        bandClip = clipLanes ([this] (int c) -> const Clipper::QuadraticLanes& { return strip[c]->bandClipLanes; });
    }

    template <typename Lanes>
    static Clipper::QuadraticLanesOf<V> clipLanes (Lanes&& lanes) noexcept
    {
        using Q = Clipper::QuadraticLanes;
        const auto join = [&lanes] (Float4 Q::*field) { return fromStrips ([&] (int c) { return lanes (c).*field; }); };
        bool odd = true;
        for (int c = 0; c < strips; ++c)
            odd = odd && lanes (c).odd;
        return { join (&Q::upperKnee), join (&Q::upperEnd), join (&Q::upperLimit),
                 join (&Q::upperC0),   join (&Q::upperC1),  join (&Q::upperC2),
                 join (&Q::lowerKnee), join (&Q::lowerEnd), join (&Q::lowerLimit),
                 join (&Q::lowerC0),   join (&Q::lowerC1),  join (&Q::lowerC2),
                 odd };
    }

    // The filters' input terms b0 x + b1 x1 + b2 x2 of sample i, summed as in
    // the difference equation. They take no part in the recurrence.
    void feedForward (int i) noexcept
    {
        const V xv = inputLanes (in, i);
        bands[i] = b0 * xv + b1 * x1 + b2 * x2;
        x2 = x1;
        x1 = xv;
    }

    // One sample through the filters' recurrence, the band compressors and
    // the band clippers. The compressors' envelope chain is the block's
    // critical path; doing the rest in the same iteration lets it run in the
    // shadow of that chain.
    template <bool oddClippers>
    void step (int i) noexcept
    {
        const V y = bands[i] + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;

        // R = x - L - H on lane 0.
        const V low = shuffleStrips<lowLane, lowLane, lowLane, lowLane> (y, y);
        const V high = shuffleStrips<highLane, highLane, highLane, highLane> (y, y);
        const V r = inputLanes (in, i) - low - high;
        const V s = shuffleStrips<4 + residualLane, lowLane, highLane, veryHighLane> (y, r);

        // The feedback compressor of every band: g = max (0.01, 10 - 110 e),
        // a = |g s| = g |s| and d = a - e.
        const V g = maxLanes (V {} + 0.01f, Ops::mulAdd (V {} - 110.0f, envelope, V {} + 10.0f));
        const V v = g * s;

        if constexpr (Ops::fused)
        {
            // Every step is kept off the envelope's chain that can be: with
            // the attack's root r, r d is the larger of r (0.01 |s| - e) and
            // r (10 |s| - (110 |s| + 1) e), so that the attack e + d^2 attack
            // is one multiply-add, and the release e + (max (0, a - 0.08) - e)
            // release is the larger of e - e release and e - 0.08 release +
            // r d (release / r).
            const V magnitude = absLanes (s);
            const V rd = maxLanes (Ops::mulAdd (envelope, V {} - root, root001 * magnitude),
                                   Ops::mulAdd (Ops::mulAdd (V {} - root110, magnitude, V {} - root), envelope, root10 * magnitude));
            const V rising = Ops::mulAdd (rd, rd, envelope);
            const V falling = maxLanes (Ops::mulAdd (V {} - envelope, release, envelope),
                                        Ops::mulAdd (rd, releaseOverRoot, Ops::mulAdd (V {} - 0.08f, release, envelope)));
            envelope = rd > 0.0f ? rising : falling;
        }
        else
        {
            // Without fused multiply-adds the rearranged step costs more
            // operations than its chain saves: the written step, with the
            // abs off the chain.
            const V a = g * absLanes (s);
            const V d = a - envelope;
            const V rising = envelope + d * d * attack;
            const V falling = envelope + (maxLanes (V {}, a - 0.08f) - envelope) * release;
            envelope = a > envelope ? rising : falling;
        }

        if constexpr (oddClippers)
            bands[i] = Clipper::processOddQuadraticHorner<Ops> (bandClip, v, absLanes (v));
        else
            bands[i] = Clipper::processQuadratic (bandClip, v);
    }

    /** The block's settings of the sum and the final clipper. */
    struct Summing
    {
        IntLanes<V> vocal;
        Clipper::QuadraticLanesOf<V> finalLanes;
        bool oddFinal;
    };

    Summing summing() const noexcept
    {
        Summing m;
        m.vocal = reinterpret_cast<IntLanes<V>> (fromStrips ([this] (int c)
        {
            return broadcast4 (strip[c]->vocalMod.load (std::memory_order_relaxed) != 0 ? 1.0f : 0.0f);
        }) != V {});
        m.finalLanes = clipLanes ([this] (int c) -> const Clipper::QuadraticLanes&
        {
            return strip[c]->finalClipper.getQuadraticLanes();
        });
        m.oddFinal = m.finalLanes.odd;
        for (int c = 0; c < strips; ++c)
            m.oddFinal = m.oddFinal && strip[c]->finalClipper.getType() == 1;
        return m;
    }

    // Four samples from i: turn sample vectors into band vectors, sum them in
    // the written order (R + L + H + V) and clip the sum.
    void sumFour (const Summing& m, int i) noexcept
    {
        V s0 = bands[i], s1 = bands[i + 1], s2 = bands[i + 2], s3 = bands[i + 3];
        transposeStrips (s0, s1, s2, s3);   // now residual, low, high, very high

        const V sum = m.vocal != 0 ? s2 + s3 : s0 + s1 + s2 + s3;
        const V clipped = m.oddFinal ? Clipper::processOddQuadraticHorner<Ops> (m.finalLanes, sum, absLanes (sum)) : sum;

        for (int c = 0; c < strips; ++c)
            std::memcpy (out[c] + i, reinterpret_cast<const float*> (&clipped) + 4 * c, sizeof (Float4));
    }

    void finish (const Summing& m) noexcept
    {
        for (int c = 0; c < strips; ++c)
        {
            DolbyChannelStrip& t = *strip[c];

            if (! m.oddFinal)
                t.finalClipper.process (out[c], blockSize);

            Biquad* filters[3] = { &t.lowPass80, &t.highPass3k, &t.highPass9k };
            const int lanes[3] = { lowLane, highLane, veryHighLane };

            for (int f = 0; f < 3; ++f)
            {
                filters[f]->x1 = x1[4 * c + lanes[f]];
                filters[f]->x2 = x2[4 * c + lanes[f]];
                filters[f]->y1 = y1[4 * c + lanes[f]];
                filters[f]->y2 = y2[4 * c + lanes[f]];
            }

            for (int b = 0; b < DolbyChannelStrip::numBands; ++b)
                t.bands[b].envelope = envelope[4 * c + laneOfBand[b]];
        }
    }
};

/** The kernels' passes, each kernel's steps beside the others' so that
    their recurrences overlap. In one pass the input terms and the sums run
    in the same loop as the envelope chain, in its shadow, each behind a
    step of the chain (a sample's input terms after the step before it, four
    samples' sums two steps into the next four) so that the chain's
    instructions come first; that pays when one eight-lane kernel holds both
    strips, while two four-lane kernels' state already fills SSE2's sixteen
    registers and the passes stay apart.
*/
template <bool oddClippers, bool onePass, typename... Kernels>
void runSteps (Kernels&... k) noexcept
{
    const auto summings = std::make_tuple (k.summing()...);
    const auto sum = [&] (int i) { std::apply ([&] (const auto&... m) { (k.sumFour (m, i), ...); }, summings); };

    if constexpr (onePass)
    {
        (k.feedForward (0), ...);
        for (int i = 0; i < blockSize; i += 4)
        {
            for (int j = i; j < i + 4; ++j)
            {
                (k.template step<oddClippers> (j), ...);
                if (j + 1 < blockSize)
                    (k.feedForward (j + 1), ...);
                if (j == i + 1 && i >= 4)
                    sum (i - 4);
            }
        }
        sum (blockSize - 4);
    }
    else
    {
        for (int i = 0; i < blockSize; ++i)
            (k.feedForward (i), ...);
        for (int i = 0; i < blockSize; ++i)
            (k.template step<oddClippers> (i), ...);
        for (int i = 0; i < blockSize; i += 4)
            sum (i);
    }

    std::apply ([&] (const auto&... m) { (k.finish (m), ...); }, summings);
}

template <bool onePass, typename... Kernels>
void runKernels (Kernels&... k) noexcept
{
    if ((k.bandClip.odd && ...))
        runSteps<true, onePass> (k...);
    else
        runSteps<false, onePass> (k...);
}

void processSse2 (DolbyChannelStrip* const* strips, float* const* out, const float* const* in, int count) noexcept
{
    StripKernel<Float4, Sse2Ops> first (strips, out, in);

    if (count == 2)
    {
        StripKernel<Float4, Sse2Ops> second (strips + 1, out + 1, in + 1);
        runKernels<false> (first, second);
    }
    else
    {
        runKernels<false> (first);
    }
}

// Both channels in one eight-lane vector: half the instructions per sample.
[[gnu::target ("avx2,fma"), gnu::flatten]]
void processAvx2 (DolbyChannelStrip* const* strips, float* const* out, const float* const* in, int count) noexcept
{
#if QS_DSP_EIGHT_LANE_KERNELS
    if (count == 2)
    {
        StripKernel<Float8, Avx2Ops> both (strips, out, in);
        runKernels<true> (both);
        return;
    }
#endif
    StripKernel<Float4, Avx2Ops> first (strips, out, in);
    runKernels<true> (first);
}

void processStrips (InstructionSet set, DolbyChannelStrip* const* strips, float* const* out, const float* const* in,
                    int count) noexcept
{
    if (set == InstructionSet::avx2)
        processAvx2 (strips, out, in, count);
    else
        processSse2 (strips, out, in, count);
}
} // namespace

DolbyChannelStrip::DolbyChannelStrip() noexcept
{
    for (int b = 0; b < numBands; ++b)
    {
        bands[b].clipper.setup (1, 0.5f, -0.5f, 0.2f, -0.2f);
        bands[b].fast = b >= 2 ? 1 : 0;
    }

    finalClipper.setup (1, 1.0f, -1.0f, 0.7f, -0.7f);

    // In the kernel's lane order: residual, low, high, very high.
    const Clipper* const clippers[numBands] = { &bands[1].clipper, &bands[0].clipper, &bands[2].clipper, &bands[3].clipper };
    bandClipLanes = Clipper::makeQuadraticLanes (clippers);
}

void DolbyChannelStrip::prepare (float sampleRate) noexcept
{
    lowPass80.sampleRate = sampleRate;
    highPass3k.sampleRate = sampleRate;
    highPass9k.sampleRate = sampleRate;
    designLowPass (lowPass80, 80.0f, 2.0f);
    designHighPass (highPass3k, 3000.0f, 2.0f);
    designHighPass (highPass9k, 9000.0f, 2.0f);

    for (auto& band : bands)
    {
        band.attack = timeConstantCoefficient (band.fast != 0 ? 0.01f : 0.02f, sampleRate);
        band.release = timeConstantCoefficient (band.fast != 0 ? 0.06f : 0.12f, sampleRate);
    }
}

void DolbyChannelStrip::reset() noexcept
{
    lowPass80.clearState();
    highPass3k.clearState();
    highPass9k.clearState();

    for (auto& band : bands)
        band.envelope = 0.0f;
}

void DolbyChannelStrip::process (float* out, const float* in, InstructionSet set) noexcept
{
    DolbyChannelStrip* const strips[1] = { this };
    float* const outs[1] = { out };
    const float* const ins[1] = { in };
    processStrips (set, strips, outs, ins, 1);
}

void DolbyChannelStrip::processPair (DolbyChannelStrip& left, DolbyChannelStrip& right,
                                     float* outLeft, const float* inLeft,
                                     float* outRight, const float* inRight, InstructionSet set) noexcept
{
    DolbyChannelStrip* const strips[2] = { &left, &right };
    float* const outs[2] = { outLeft, outRight };
    const float* const ins[2] = { inLeft, inRight };
    processStrips (set, strips, outs, ins, 2);
}
