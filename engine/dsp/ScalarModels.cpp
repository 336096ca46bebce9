/*
 * Computes both models sample by sample. The "361" path splits the input into bands, compresses
 * each by its own envelope, clips and sums them, then mixes in the input. The "180" path filters
 * the block first and then runs a feedback loop in which each output sample sets the gain of the
 * next. The model-level functions advance the smoothed gains once per block before running the
 * strips, and they read the inputs again after writing the outputs, so the two must not share
 * memory.
 */
#include "engine/dsp/ScalarModels.h"

#include "engine/dsp/DBX180A.h"
#include "engine/dsp/Dolby361.h"

#include <algorithm>
#include <cmath>

namespace
{
/** One sample through a biquad, as the per-sample side chain advances it. */
float biquadStep (Biquad& f, float x) noexcept
{
    // The feedback terms are added because a1 and a2 are stored sign-inverted. The older state is
    // shifted before the newer is overwritten.
    const float y = f.b0 * x + f.b1 * f.x1 + f.b2 * f.x2 + f.a1 * f.y1 + f.a2 * f.y2;
    f.x2 = f.x1;
    f.x1 = x;
    f.y2 = f.y1;
    f.y1 = y;
    return y;
}
} // namespace

float libraryLog (float x) noexcept { return std::log (x); }
float libraryExp (float x) noexcept { return std::exp (x); }

void processDolbyStripScalar (DolbyChannelStrip& strip, float* out, const float* in) noexcept
{
    ChannelBlock L, R, H, V;
    filterBlock (strip.lowPass80, L.data(), in);
    filterBlock (strip.highPass3k, H.data(), in);
    filterBlock (strip.highPass9k, V.data(), in);
    // R is what the other two filters leave, so L + R + H restores the input, and V adds to it.
    // This must come before the band loop, which overwrites L and H.
    for (int i = 0; i < blockSize; ++i)
        R.samples[i] = in[i] - L.samples[i] - H.samples[i];

    ChannelBlock* bandSignals[DolbyChannelStrip::numBands] = { &L, &R, &H, &V };
    for (int b = 0; b < DolbyChannelStrip::numBands; ++b)
    {
        auto& band = strip.bands[b];
        float* s = bandSignals[b]->data();
        for (int i = 0; i < blockSize; ++i)
        {
            const float e = band.envelope;
            // The gain uses the envelope from before this sample: 0 gives 10, 0.05 gives 4.5, and
            // from about 0.091 upwards the floor of 0.01 holds.
            const float g = std::max (0.01f, 10.0f - 110.0f * e);
            const float y = g * s[i];
            s[i] = y;
            const float a = std::abs (y);
            // The rise goes with the square of the overshoot, so twice the distance moves four
            // times as far. The fall heads for the level less 0.08, but not below 0.
            if (a > e)
                band.envelope = e + (a - e) * (a - e) * band.attack;
            else
                band.envelope = e + (std::max (0.0f, a - 0.08f) - e) * band.release;
        }
        // Clipping follows the envelope loop, so the detector sees the unclipped band.
        for (int i = 0; i < blockSize; ++i)
            s[i] = band.clipper.processSample (s[i]);
    }

    const bool vocal = strip.vocalMod.load (std::memory_order_relaxed) != 0;
    for (int i = 0; i < blockSize; ++i)
    {
        out[i] = vocal ? H.samples[i] + V.samples[i] : R.samples[i] + L.samples[i] + H.samples[i] + V.samples[i];
        out[i] = strip.finalClipper.processSample (out[i]);
    }
}

void processDolbyScalar (Dolby361& d, ChannelBlock* outputs, const ChannelBlock* inputs) noexcept
{
    d.level.advance();
    d.wet.advance();
    d.dry.advance();
    const float dryGain = d.dry.current * d.level.current;
    // The wet path is the strip output plus the input, hence the half. Makeup gain applies to that
    // sum but not to the dry part.
    const float k = d.level.current * d.wet.current * 0.5f;
    const int channels = d.getNumOutputs() >= 2 ? 2 : 1;

    for (int c = 0; c < channels; ++c)
    {
        ChannelBlock t;
        scaleBlock (t.data(), inputs[c].data(), d.getInputGain());
        processDolbyStripScalar (d.strips[c], outputs[c].data(), t.data());
        for (int i = 0; i < blockSize; ++i)
        {
            const float x = inputs[c].samples[i];
            outputs[c].samples[i] = ((outputs[c].samples[i] + x) * k) * d.getMakeupGain() + x * dryGain;
        }
    }
}

void processDbxStripScalar (DbxChannelStrip& s, float* out, const float* in, float G, float K,
                            ScalarFunction ln, ScalarFunction exp) noexcept
{
    filterBlock (s.inputHighPass2, out, in);
    filterOnePoleInPlace (s.inputHighPass1, out);
    filterBlockInPlace (s.preEmphasis, out);
    multiplyBlock (out, 4.0f * G);

    for (int i = 0; i < blockSize; ++i)
    {
        const float y = s.gain * out[i];
        out[i] = y;
        const float sc = biquadStep (s.sideWeighting, biquadStep (s.sideHighPass, y));
        // The 1e-7 keeps the logarithm finite in silence. The bound of -5 then limits the gain to
        // exp (2.5), about 12.2, once the envelope settles there.
        const float L = std::max (-5.0f, ln (sc * sc + 1e-7f));
        const float e = s.envelope;
        s.envelope = L > e ? e + (L - e) * (L - e) * s.attack : e + (L - e) * s.release;
        // The level is the log of a square, so half of it negated gives 1 / |sc|. Leaving the side
        // filters aside, a steady 0.25 settles at gain 2 and output 0.5, a ratio of 2 to 1 in
        // decibels.
        s.gain = exp (-0.5f * s.envelope);
    }

    // Applied after the loop, so the output gain does not affect the detector.
    multiplyBlock (out, 0.08f * K);
}

void processDbxScalar (DBX180A& d, ChannelBlock* outputs, const ChannelBlock* inputs,
                       ScalarFunction ln, ScalarFunction exp) noexcept
{
    d.level.advance();
    d.dry.advance();
    d.wet.advance();

    // The smoothed gains have already moved on, and the outputs are left unwritten.
    if (d.isActive() == 0)
    {
        d.meter.decayBlock();
        return;
    }

    const int channels = d.getNumOutputs() >= 2 ? 2 : 1;

    for (int c = 0; c < channels; ++c)
    {
        processDbxStripScalar (d.strips[c], outputs[c].data(), inputs[c].data(), d.getInputGain(), d.getOutputGain(), ln, exp);
        multiplyBlock (outputs[c].data(), d.wet.current * d.level.current);
        // The meter reads the first channel's wet signal with level applied, before the dry part
        // is added.
        if (c == 0)
            d.meter.processBlock (outputs[0].data());
        accumulateScaledBlock (outputs[c].data(), inputs[c].data(), d.dry.current * d.level.current);
    }
}
