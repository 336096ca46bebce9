#include "engine/dsp/DbxChannelStrip.h"

#include "engine/dsp/ChannelBlock.h"
#include "engine/dsp/Float4.h"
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

/** Both channels' side chains in lanes 0 and 1 of one vector, branch-free;
    the logarithm and the exponential stay the scalar library calls so every
    lane keeps the scalar result.
*/
struct PairCompressor
{
    struct Section
    {
        Float4 b0, b1, b2, a1, a2, x1, x2, y1, y2;

        Section (const Biquad& l, const Biquad& r) noexcept
            : b0 { l.b0, r.b0, 0.0f, 0.0f }, b1 { l.b1, r.b1, 0.0f, 0.0f }, b2 { l.b2, r.b2, 0.0f, 0.0f },
              a1 { l.a1, r.a1, 0.0f, 0.0f }, a2 { l.a2, r.a2, 0.0f, 0.0f },
              x1 { l.x1, r.x1, 0.0f, 0.0f }, x2 { l.x2, r.x2, 0.0f, 0.0f },
              y1 { l.y1, r.y1, 0.0f, 0.0f }, y2 { l.y2, r.y2, 0.0f, 0.0f }
        {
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

        void store (Biquad& f, int lane) const noexcept
        {
            f.x1 = x1[lane];
            f.x2 = x2[lane];
            f.y1 = y1[lane];
            f.y2 = y2[lane];
        }
    };

    Section highPass, weighting;
    Float4 g, e, attack, release;

    PairCompressor (const DbxChannelStrip& l, const DbxChannelStrip& r) noexcept
        : highPass (l.sideHighPass, r.sideHighPass), weighting (l.sideWeighting, r.sideWeighting),
          g { l.gain, r.gain, 0.0f, 0.0f }, e { l.envelope, r.envelope, 0.0f, 0.0f },
          attack { l.attack, r.attack, 0.0f, 0.0f }, release { l.release, r.release, 0.0f, 0.0f }
    {
    }

    Float4 process (Float4 x) noexcept
    {
        const Float4 y = g * x;
        const Float4 s = weighting.step (highPass.step (y));
        const Float4 power = s * s + 1e-7f;
        const Float4 level { std::log (power[0]), std::log (power[1]), 0.0f, 0.0f };
        const Float4 L = max4 (broadcast4 (-5.0f), level);
        const Float4 d = L - e;
        e = L > e ? e + d * d * attack : e + d * release;
        const Float4 exponent = -0.5f * e;
        g = Float4 { std::exp (exponent[0]), std::exp (exponent[1]), 0.0f, 0.0f };
        return y;
    }

    void store (DbxChannelStrip& s, int lane) const noexcept
    {
        highPass.store (s.sideHighPass, lane);
        weighting.store (s.sideWeighting, lane);
        s.gain = g[lane];
        s.envelope = e[lane];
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

    PairCompressor pair (left, right);

    for (int i = 0; i < blockSize; ++i)
    {
        const Float4 y = pair.process (Float4 { outLeft[i], outRight[i], 0.0f, 0.0f });
        outLeft[i] = y[0];
        outRight[i] = y[1];
    }

    pair.store (left, 0);
    pair.store (right, 1);
    multiplyBlock (outLeft, 0.08f * outputGain);
    multiplyBlock (outRight, 0.08f * outputGain);
}
