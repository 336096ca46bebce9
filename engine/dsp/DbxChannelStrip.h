#pragma once

#include "engine/dsp/Biquad.h"
#include "engine/dsp/FirstOrderFilter.h"
#include "engine/dsp/InstructionSet.h"

/** One channel of the "180" model: input high-passes and pre-emphasis, then a
    log-domain feedback compressor whose gain is the inverse square root of
    the smoothed power of its own weighted output (about 2:1).
*/
struct DbxChannelStrip
{
    static constexpr float restGain = 12.182494f;      // e^2.5, the quiet-signal gain
    static constexpr float restEnvelope = -5.0f;

    /** Designs every filter and the followers for the rate; keeps the state. */
    void prepare (float rate) noexcept;

    /** Clears the filter states and returns to the quiet-signal gain. */
    void reset() noexcept;

    /** One block from in into out with input gain G and output gain K, on
        the kernels of the given instruction set (which this processor must run).
    */
    void process (float* out, const float* in, float inputGain, float outputGain,
                  InstructionSet set = bestInstructionSet()) noexcept;

    /** Both channels in one pass, in lanes, so their per-sample chains
        overlap; the result is the same as two process calls.
    */
    static void processPair (DbxChannelStrip& left, DbxChannelStrip& right,
                             float* outLeft, const float* inLeft,
                             float* outRight, const float* inRight,
                             float inputGain, float outputGain,
                             InstructionSet set = bestInstructionSet()) noexcept;

    float sampleRate = 44100.0f;
    FirstOrderFilter inputHighPass1;
    Biquad inputHighPass2;
    Biquad preEmphasis;
    Biquad sideHighPass;
    Biquad sideWeighting;
    float gain = restGain;
    float envelope = restEnvelope;
    float attack = 0.0f;
    float release = 0.0f;
};
