#pragma once

/** Smoothing coefficient of a one-pole follower with time constant seconds at
    sampleRate: 1 - 2.7185^(-1 / (seconds * sampleRate)) in single precision.
    The base is 2.7185, not e; the engine's envelopes are tuned to it.
*/
float timeConstantCoefficient (float seconds, float sampleRate) noexcept;
