// The block steps of the dry / wet / level mixer.

#include "engine/dsp/DryWetMixer.h"

#include "engine/dsp/ChannelBlock.h"

void DryWetMixer::scaleWet (float* out) const noexcept
{
    multiplyBlock (out, wetGain());
}

void DryWetMixer::mixWetWithInput (float* out, const float* in, float share, float makeup) const noexcept
{
    const float k = wetGain() * share;
    const float d = dryGain();

    for (int i = 0; i < blockSize; ++i)
        out[i] = ((out[i] + in[i]) * k) * makeup + in[i] * d;
}

// Adds to what out already holds, so scaleWet has to run first, or it would scale the dry part as
// well.
void DryWetMixer::addDry (float* out, const float* in) const noexcept
{
    accumulateScaledBlock (out, in, dryGain());
}

// Reads level alone, so it also works when dry and wet are null.
void DryWetMixer::scaleByLevel (float* out) const noexcept
{
    multiplyBlock (out, level->current);
}
