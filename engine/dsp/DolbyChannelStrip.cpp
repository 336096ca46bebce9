#include "engine/dsp/DolbyChannelStrip.h"

#include "engine/dsp/ChannelBlock.h"
#include "engine/dsp/Float4.h"
#include "engine/dsp/TimeConstant.h"

namespace
{
// Lane order of the band vectors: the bands in processing order. The three
// filters run in lanes 0, 2 and 3; lane 1 carries the residual.
enum Lane { lowLane = 0, residualLane = 1, highLane = 2, veryHighLane = 3 };

struct StripKernel
{
    DolbyChannelStrip& strip;
    float* out;
    const float* in;

    alignas (16) Float4 bands[blockSize];

    // Filter lanes [low-pass 80, unused, high-pass 3k, high-pass 9k].
    Float4 b0, b1, b2, a1, a2, x1, x2, y1, y2;

    Float4 envelope, attack, release;

    StripKernel (DolbyChannelStrip& s, float* o, const float* i) noexcept
        : strip (s), out (o), in (i)
    {
        const Biquad& lp = s.lowPass80;
        const Biquad& h3 = s.highPass3k;
        const Biquad& h9 = s.highPass9k;
        b0 = Float4 { lp.b0, 0.0f, h3.b0, h9.b0 };
        b1 = Float4 { lp.b1, 0.0f, h3.b1, h9.b1 };
        b2 = Float4 { lp.b2, 0.0f, h3.b2, h9.b2 };
        a1 = Float4 { lp.a1, 0.0f, h3.a1, h9.a1 };
        a2 = Float4 { lp.a2, 0.0f, h3.a2, h9.a2 };
        x1 = Float4 { lp.x1, 0.0f, h3.x1, h9.x1 };
        x2 = Float4 { lp.x2, 0.0f, h3.x2, h9.x2 };
        y1 = Float4 { lp.y1, 0.0f, h3.y1, h9.y1 };
        y2 = Float4 { lp.y2, 0.0f, h3.y2, h9.y2 };

        const auto* b = s.bands;
        envelope = Float4 { b[0].envelope, b[1].envelope, b[2].envelope, b[3].envelope };
        attack = Float4 { b[0].attack, b[1].attack, b[2].attack, b[3].attack };
        release = Float4 { b[0].release, b[1].release, b[2].release, b[3].release };
    }

    // L, H and V of one sample, with R = x - L - H in its lane.
    void splitSample (int i) noexcept
    {
        const float x = in[i];
        const Float4 xv = broadcast4 (x);
        Float4 y = b0 * xv + b1 * x1 + b2 * x2 + a1 * y1 + a2 * y2;
        x2 = x1;
        x1 = xv;
        y2 = y1;
        y1 = y;
        y[residualLane] = x - y[lowLane] - y[highLane];
        bands[i] = y;
    }

    // The feedback compressor of every band on one sample.
    void compressSample (int i) noexcept
    {
        const Float4 s = bands[i];
        const Float4 g = max4 (broadcast4 (0.01f), 10.0f - 110.0f * envelope);
        const Float4 y = g * s;
        bands[i] = y;

        const Float4 a = abs4 (y);
        const Float4 d = a - envelope;
        const Float4 rising = envelope + d * d * attack;
        const Float4 falling = envelope + (max4 (broadcast4 (0.0f), a - 0.08f) - envelope) * release;
        envelope = a > envelope ? rising : falling;
    }

    void finish() noexcept
    {
        const bool vocal = strip.vocalMod.load (std::memory_order_relaxed) != 0;

        // Four samples at a time: clip the bands, turn sample vectors into
        // band vectors and sum them in the written order.
        for (int i = 0; i < blockSize; i += 4)
        {
            Float4 s0 = Clipper::processQuadratic (strip.bandClipLanes, bands[i]);
            Float4 s1 = Clipper::processQuadratic (strip.bandClipLanes, bands[i + 1]);
            Float4 s2 = Clipper::processQuadratic (strip.bandClipLanes, bands[i + 2]);
            Float4 s3 = Clipper::processQuadratic (strip.bandClipLanes, bands[i + 3]);
            transpose4 (s0, s1, s2, s3);   // now low, residual, high, very high

            const Float4 sum = vocal ? s2 + s3 : s1 + s0 + s2 + s3;
            store4 (out + i, sum);
        }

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
            strip.bands[b].envelope = envelope[b];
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

    const Clipper* const clippers[numBands] = { &bands[0].clipper, &bands[1].clipper, &bands[2].clipper, &bands[3].clipper };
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
        k.splitSample (i);

    for (int i = 0; i < blockSize; ++i)
        k.compressSample (i);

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
        l.splitSample (i);
        r.splitSample (i);
    }

    for (int i = 0; i < blockSize; ++i)
    {
        l.compressSample (i);
        r.compressSample (i);
    }

    l.finish();
    r.finish();
}
