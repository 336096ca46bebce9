#include "engine/dsp/DbxChannelStrip.h"

#include "engine/dsp/ChannelBlock.h"
#include "engine/dsp/Float4.h"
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

/** The strips of up to two channels in lanes 0 and 1; unused lanes run on
    zeros. Every lane computes exactly its strip's written arithmetic, with
    ln and exp from log4 and exp4.
*/
template <int channels>
struct StripLanes
{
    BiquadLanes inputHighPass2, preEmphasis, sideHighPass, sideWeighting;
    OnePoleLanes inputHighPass1;
    Float4 g {}, e {}, attack {}, release {};

    alignas (16) Float4 samples[blockSize];

    explicit StripLanes (DbxChannelStrip* const* strips) noexcept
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

    void process (float* const* out, const float* const* in, float inputGain, float outputGain) noexcept
    {
        // The input filters do not depend on the compressor, so they run as
        // a pass of their own ahead of its per-sample chain.
        const Float4 inScale = broadcast4 (4.0f * inputGain);

        for (int i = 0; i < blockSize; ++i)
        {
            Float4 x {};
            for (int c = 0; c < channels; ++c)
                x[c] = in[c][i];

            samples[i] = preEmphasis.step (inputHighPass1.step (inputHighPass2.step (x))) * inScale;
        }

        // The chain's state in locals, so that nothing forces it out of
        // registers between samples.
        BiquadLanes highPass = sideHighPass, weighting = sideWeighting;
        Float4 gain = g, envelope = e;
        const Float4 up = attack, down = release;

        for (int i = 0; i < blockSize; ++i)
        {
            const Float4 y = gain * samples[i];
            const Float4 s = weighting.step (highPass.step (y));
            const Float4 L = max4 (broadcast4 (-5.0f), logFirstLanes<channels> (s * s + 1e-7f));
            const Float4 d = L - envelope;
            envelope = L > envelope ? envelope + d * d * up : envelope + d * down;
            gain = expOfMinusHalfFirstLanes<channels> (envelope);
            samples[i] = y;
        }

        sideHighPass = highPass;
        sideWeighting = weighting;
        g = gain;
        e = envelope;

        const float outScale = 0.08f * outputGain;

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < blockSize; ++i)
                out[c][i] = samples[i][c] * outScale;
    }
};

template <int channels>
void processLanes (DbxChannelStrip* const* strips, float* const* out, const float* const* in,
                   float inputGain, float outputGain) noexcept
{
    StripLanes<channels> lanes (strips);
    lanes.process (out, in, inputGain, outputGain);
    lanes.store (strips);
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

void DbxChannelStrip::process (float* out, const float* in, float inputGain, float outputGain) noexcept
{
    DbxChannelStrip* const strips[1] = { this };
    float* const outs[1] = { out };
    const float* const ins[1] = { in };
    processLanes<1> (strips, outs, ins, inputGain, outputGain);
}

void DbxChannelStrip::processPair (DbxChannelStrip& left, DbxChannelStrip& right,
                                   float* outLeft, const float* inLeft,
                                   float* outRight, const float* inRight,
                                   float inputGain, float outputGain) noexcept
{
    DbxChannelStrip* const strips[2] = { &left, &right };
    float* const outs[2] = { outLeft, outRight };
    const float* const ins[2] = { inLeft, inRight };
    processLanes<2> (strips, outs, ins, inputGain, outputGain);
}
