#pragma once

// The dry / wet / level routing that every effect of the engine runs after
// its processing, over the effect's own smoothed gains.

#include "engine/dsp/SmoothedGain.h"

/** Mixes an effect's processed (wet) blocks with its input (dry) blocks under
    the effect's dry, wet and level gains. The gains stay the effect's members;
    the mixer only refers to them, so it is built once with the effect.

    The effects route differently, and the difference is the caller's choice
    of step, not hidden in here: the "180" model scales its wet block alone
    (scaleWet), the "361" model's wet path also carries the input and ends in
    its make-up gain (mixWetWithInput), and the top effect has a level and
    nothing else (the level-only mixer, scaleByLevel). Whether a block is run
    at all while the effect is inactive stays with the effect.

    Call advance once per block before any step; every step works on one
    channel's blockSize samples and neither allocates nor locks.
*/
class DryWetMixer
{
public:
    DryWetMixer (SmoothedGain& effectDry, SmoothedGain& effectWet, SmoothedGain& effectLevel) noexcept
        : dry (&effectDry), wet (&effectWet), level (&effectLevel)
    {
    }

    /** A mixer with a level and no dry or wet gain: only advance and scaleByLevel apply. */
    explicit DryWetMixer (SmoothedGain& effectLevel) noexcept
        : level (&effectLevel)
    {
    }

    DryWetMixer (const DryWetMixer&) = delete;
    DryWetMixer& operator= (const DryWetMixer&) = delete;

    /** Once per block: each gain glides towards its target. */
    void advance() noexcept
    {
        level->advance();

        if (dry != nullptr)
            dry->advance();

        if (wet != nullptr)
            wet->advance();
    }

    float dryGain() const noexcept { return dry->current * level->current; }
    float wetGain() const noexcept { return wet->current * level->current; }

    /** out = out·wet·level. */
    void scaleWet (float* out) const noexcept;

    /** out = ((out + in)·wet·level·share)·makeup + in·dry·level: a wet path that
        carries the input too, mixed with the dry input in one pass.
    */
    void mixWetWithInput (float* out, const float* in, float share, float makeup) const noexcept;

    /** out += in·dry·level. */
    void addDry (float* out, const float* in) const noexcept;

    /** out = out·level. */
    void scaleByLevel (float* out) const noexcept;

private:
    SmoothedGain* dry = nullptr;
    SmoothedGain* wet = nullptr;
    SmoothedGain* level = nullptr;
};
