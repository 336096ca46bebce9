#include "engine/dsp/DolbyChannelStrip.h"

#include "engine/dsp/ChannelBlock.h"
#include "engine/dsp/Float4.h"
#include "engine/dsp/TimeConstant.h"

namespace
{
// Lane order of the band vectors: the residual first, so that it can be
// computed in scalar arithmetic on lane 0 and merged with one movss; then
// low, high and very high. The filters run in lanes 1 to 3. In the written
// band order (low, residual, high, very high) band b sits in lane laneOfBand[b].
enum Lane { residualLane = 0, lowLane = 1, highLane = 2, veryHighLane = 3 };
constexpr int laneOfBand[DolbyChannelStrip::numBands] = { lowLane, residualLane, highLane, veryHighLane };

struct StripKernel
{
    DolbyChannelStrip& strip;
    float* out;
    const float* in;

    // Per sample: the filters' input terms, then the clipped band vectors.
    alignas (16) Float4 bands[blockSize];

    // Filter lanes [unused, low-pass 80, high-pass 3k, high-pass 9k].
    Float4 b0, b1, b2, a1, a2, x1, x2, y1, y2;

    Float4 envelope {}, attack {}, release {};

    StripKernel (DolbyChannelStrip& s, float* o, const float* i) noexcept
        : strip (s), out (o), in (i)
    {
        const Biquad& lp = s.lowPass80;
        const Biquad& h3 = s.highPass3k;
        const Biquad& h9 = s.highPass9k;
        b0 = Float4 { 0.0f, lp.b0, h3.b0, h9.b0 };
        b1 = Float4 { 0.0f, lp.b1, h3.b1, h9.b1 };
        b2 = Float4 { 0.0f, lp.b2, h3.b2, h9.b2 };
        a1 = Float4 { 0.0f, lp.a1, h3.a1, h9.a1 };
        a2 = Float4 { 0.0f, lp.a2, h3.a2, h9.a2 };
        x1 = Float4 { 0.0f, lp.x1, h3.x1, h9.x1 };
        x2 = Float4 { 0.0f, lp.x2, h3.x2, h9.x2 };
        y1 = Float4 { 0.0f, lp.y1, h3.y1, h9.y1 };
        y2 = Float4 { 0.0f, lp.y2, h3.y2, h9.y2 };

        for (int b = 0; b < DolbyChannelStrip::numBands; ++b)
        {
            envelope[laneOfBand[b]] = s.bands[b].envelope;
            attack[laneOfBand[b]] = s.bands[b].attack;
            release[laneOfBand[b]] = s.bands[b].release;
        }
    }

    // The filters' input terms b0 x + b1 x1 + b2 x2 for the whole block,
    // summed as in the difference equation. They take no part in the
    // recurrence, and leaving them out of the per-sample loop keeps its
    // state in registers.
    void feedForward (int i) noexcept
    {
        const Float4 xv = broadcast4 (in[i]);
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
        const Float4 y = bands[i] + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;

        // R = x - L - H on lane 0.
        const __m128 low = _mm_shuffle_ps (y, y, _MM_SHUFFLE (lowLane, lowLane, lowLane, lowLane));
        const __m128 high = _mm_movehl_ps (y, y);
        const __m128 r = _mm_sub_ss (_mm_sub_ss (_mm_load_ss (in + i), low), high);
        const Float4 s = _mm_move_ss (y, r);

        // The feedback compressor of every band.
        const Float4 g = max4 (broadcast4 (0.01f), 10.0f - 110.0f * envelope);
        const Float4 v = g * s;
        const Float4 a = abs4 (v);
        const Float4 d = a - envelope;
        const Float4 rising = envelope + d * d * attack;
        const Float4 falling = envelope + (max4 (broadcast4 (0.0f), a - 0.08f) - envelope) * release;
        envelope = a > envelope ? rising : falling;

        if constexpr (oddClippers)
            bands[i] = Clipper::processOddQuadratic (strip.bandClipLanes, v, a);
        else
            bands[i] = Clipper::processQuadratic (strip.bandClipLanes, v);
    }

    void finish() noexcept
    {
        const bool vocal = strip.vocalMod.load (std::memory_order_relaxed) != 0;
        const Clipper::QuadraticLanes& finalLanes = strip.finalClipper.getQuadraticLanes();
        const bool oddFinal = strip.finalClipper.getType() == 1 && finalLanes.odd;

        // Four samples at a time: turn sample vectors into band vectors, sum
        // them in the written order (R + L + H + V) and clip the sum.
        for (int i = 0; i < blockSize; i += 4)
        {
            Float4 s0 = bands[i], s1 = bands[i + 1], s2 = bands[i + 2], s3 = bands[i + 3];
            transpose4 (s0, s1, s2, s3);   // now residual, low, high, very high

            const Float4 sum = vocal ? s2 + s3 : s0 + s1 + s2 + s3;
            store4 (out + i, oddFinal ? Clipper::processOddQuadratic (finalLanes, sum, abs4 (sum)) : sum);
        }

        if (! oddFinal)
            strip.finalClipper.process (out, blockSize);

        Biquad* filters[3] = { &strip.lowPass80, &strip.highPass3k, &strip.highPass9k };
        const int lanes[3] = { lowLane, highLane, veryHighLane };

        for (int f = 0; f < 3; ++f)
        {
            filters[f]->x1 = x1[lanes[f]];
            filters[f]->x2 = x2[lanes[f]];
            filters[f]->y1 = y1[lanes[f]];
            filters[f]->y2 = y2[lanes[f]];
        }

        for (int b = 0; b < DolbyChannelStrip::numBands; ++b)
            strip.bands[b].envelope = envelope[laneOfBand[b]];
    }
};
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

void DolbyChannelStrip::process (float* out, const float* in) noexcept
{
    StripKernel k (*this, out, in);

    for (int i = 0; i < blockSize; ++i)
        k.feedForward (i);

    if (bandClipLanes.odd)
        for (int i = 0; i < blockSize; ++i)
            k.step<true> (i);
    else
        for (int i = 0; i < blockSize; ++i)
            k.step<false> (i);

    k.finish();
}

void DolbyChannelStrip::processPair (DolbyChannelStrip& left, DolbyChannelStrip& right,
                                     float* outLeft, const float* inLeft,
                                     float* outRight, const float* inRight) noexcept
{
    StripKernel l (left, outLeft, inLeft);
    StripKernel r (right, outRight, inRight);

    for (int i = 0; i < blockSize; ++i)
    {
        l.feedForward (i);
        r.feedForward (i);
    }

    if (left.bandClipLanes.odd && right.bandClipLanes.odd)
        for (int i = 0; i < blockSize; ++i)
        {
            l.step<true> (i);
            r.step<true> (i);
        }
    else
        for (int i = 0; i < blockSize; ++i)
        {
            l.step<false> (i);
            r.step<false> (i);
        }

    l.finish();
    r.finish();
}
