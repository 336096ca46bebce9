/*
 * Turns a smoothing time into a per-sample coefficient; longer times give smaller values.
 */
#include "engine/dsp/TimeConstant.h"

#include <cmath>

float timeConstantCoefficient (float seconds, float sampleRate) noexcept
{
    return 1.0f - std::pow (2.7185f, -1.0f / (seconds * sampleRate));
}
