#pragma once

#include "engine/dsp/Biquad.h"
#include "engine/dsp/Clipper.h"
#include "engine/dsp/InstructionSet.h"

#include <atomic>

/** One channel of the "361" model: four bands (low below 80 Hz, the residual
    middle, high above 3 kHz, very high above 9 kHz), each compressed by a
    feedback compressor and softened by a clipper, then summed and clipped.
*/
struct DolbyChannelStrip
{
    static constexpr int numBands = 4;

    struct Band
    {
        float envelope = 0.0f;
        Clipper clipper;
        float attack = 0.0f;
        float release = 0.0f;
        int fast = 0;
    };

    DolbyChannelStrip() noexcept;

    /** Designs the band filters and followers for the rate; keeps the state. */
    void prepare (float sampleRate) noexcept;

    /** Clears the filter histories and the band envelopes. */
    void reset() noexcept;

    /** One block from in (already scaled by the input gain) into out, on the
        kernels of the given instruction set (which this processor must run).
    */
    void process (float* out, const float* in, InstructionSet set = bestInstructionSet()) noexcept;

    /** Both channels' blocks in one pass, so their recurrences overlap (on
        AVX2 in one vector); the result is the same as two process calls.
    */
    static void processPair (DolbyChannelStrip& left, DolbyChannelStrip& right,
                             float* outLeft, const float* inLeft,
                             float* outRight, const float* inRight,
                             InstructionSet set = bestInstructionSet()) noexcept;

    Band bands[numBands];          // low, residual, high, very high
    Biquad lowPass80;
    Biquad highPass3k;
    Biquad highPass9k;
    Clipper finalClipper;
    std::atomic<int> vocalMod { 0 };
    Clipper::QuadraticLanes bandClipLanes {};   // the band clippers in lanes residual, low, high, very high
};
