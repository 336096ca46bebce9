#include "engine/dsp/DbxChannelStrip.h"

#include "engine/dsp/ChannelBlock.h"
#include "engine/dsp/TimeConstant.h"

#include <cmath>

namespace
{
/** The side chain and the compressor law for one sample; the state lives in
    locals of the caller's loop.
*/
struct Compressor
{
    Biquad& highPass;
    Biquad& weighting;
    float g, e;
    const float attack, release;

    explicit Compressor (DbxChannelStrip& s) noexcept
        : highPass (s.sideHighPass), weighting (s.sideWeighting),
          g (s.gain), e (s.envelope), attack (s.attack), release (s.release)
    {
    }

    static float step (Biquad& f, float x) noexcept
    {
        const float y = f.b0 * x + f.b1 * f.x1 + f.b2 * f.x2 + f.a1 * f.y1 + f.a2 * f.y2;
        f.x2 = f.x1;
        f.x1 = x;
        f.y2 = f.y1;
        f.y1 = y;
        return y;
    }

    float process (float x) noexcept
    {
        const float y = g * x;
        const float s = step (weighting, step (highPass, y));
        const float level = std::log (s * s + 1e-7f);
        const float L = -5.0f < level ? level : -5.0f;
        const float d = L - e;
        e = L > e ? e + d * d * attack : e + d * release;
        g = std::exp (-0.5f * e);
        return y;
    }

    void store (DbxChannelStrip& s) const noexcept
    {
        s.gain = g;
        s.envelope = e;
    }
};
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

void DbxChannelStrip::filterInput (float* out, const float* in, float inputGain) noexcept
{
    filterBlock (inputHighPass2, out, in);
    filterOnePoleInPlace (inputHighPass1, out);
    filterBlockInPlace (preEmphasis, out);
    multiplyBlock (out, 4.0f * inputGain);
}

void DbxChannelStrip::process (float* out, const float* in, float inputGain, float outputGain) noexcept
{
    filterInput (out, in, inputGain);

    Compressor c (*this);

    for (int i = 0; i < blockSize; ++i)
        out[i] = c.process (out[i]);

    c.store (*this);
    multiplyBlock (out, 0.08f * outputGain);
}

void DbxChannelStrip::processPair (DbxChannelStrip& left, DbxChannelStrip& right,
                                   float* outLeft, const float* inLeft,
                                   float* outRight, const float* inRight,
                                   float inputGain, float outputGain) noexcept
{
    left.filterInput (outLeft, inLeft, inputGain);
    right.filterInput (outRight, inRight, inputGain);

    Compressor l (left);
    Compressor r (right);

    for (int i = 0; i < blockSize; ++i)
    {
        outLeft[i] = l.process (outLeft[i]);
        outRight[i] = r.process (outRight[i]);
    }

    l.store (left);
    r.store (right);
    multiplyBlock (outLeft, 0.08f * outputGain);
    multiplyBlock (outRight, 0.08f * outputGain);
}
