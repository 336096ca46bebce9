/*
 * Follows the peak of a signal sample by sample, then smooths the result once per block and
 * publishes it for another thread. processBlock and decayBlock each take up a pending lowerTo
 * request, move the envelope and finish in lowPassStep. Mode and rate changes redesign the
 * coefficients but keep the running state, while reset does the reverse.
 */
#include "engine/dsp/LevelMeter.h"

#include "engine/dsp/ChannelBlock.h"
#include "engine/dsp/TimeConstant.h"

#include <cmath>

namespace
{
constexpr float envelopeFloor = 1e-6f;
}

void LevelMeter::init() noexcept
{
    sampleRate = 44100.0f;
    blockRate = 1378.125f;
    envelope = 0.0f;
    output.store (envelopeFloor, std::memory_order_relaxed);
    mode = 0;
    attackTime = 0.023f;
    releaseTime = 0.67f;
    scales[0] = 4.05f;
    scales[1] = 5.2f;
    ceiling = 2.0f;
    inputGain = 1.0f;
    x1 = y1 = 0.0f;
    designCoefficients();
}

void LevelMeter::setMode (int newMode) noexcept
{
    mode = newMode;
    attackTime = newMode != 0 ? 0.0014f : 0.023f;
    releaseTime = 0.67f;
    designCoefficients();
}

void LevelMeter::prepare (float rate) noexcept
{
    // Rates within 1 Hz of the current one are ignored, and the negated test also turns away a NaN
    // rate.
    if (! (std::abs (sampleRate - rate) > 1.0f))
        return;

    sampleRate = rate;
    blockRate = rate * 0.03125f;
    designCoefficients();
}

void LevelMeter::designCoefficients() noexcept
{
    attackCoef = timeConstantCoefficient (attackTime, sampleRate);
    releaseCoef = timeConstantCoefficient (releaseTime, sampleRate);

    // Bilinear w / (s + w) with 2.5 attack times as its period, so setMode changes the smoothing
    // too. By default w is about 109.3 and c is 2756.25, so b0 = b1 = 0.0381 and a1 = 0.9237; 2 b0
    // = 1 - a1 gives unity gain at DC.
    const float w = 6.2831855f * (1.0f / (attackTime * 2.5f));
    const float c = 2.0f * blockRate;
    const float e = 1.0f / (c + w);
    b0 = b1 = w * e;
    a1 = (c - w) * e;
}

void LevelMeter::reset() noexcept
{
    envelope = 0.0f;
    x1 = y1 = 0.0f;
    output.store (envelopeFloor, std::memory_order_relaxed);
}

float LevelMeter::getReleaseDbPerSecond() const noexcept
{
    return -20.0f * std::log10 (1.0f - releaseCoef) * sampleRate;
}

void LevelMeter::applyLowering() noexcept
{
    // A plain load on every block; the exchange only when something was asked.
    if (lowering.load (std::memory_order_relaxed) < 0.0f)
        return;

    // The exchange takes the request and clears it in one step, so a level stored since the load
    // is used, not lost.
    const float level = lowering.exchange (-1.0f, std::memory_order_relaxed);

    if (level < 0.0f)
        return;

    envelope = std::fmax (envelopeFloor, std::fmin (envelope, level));
    x1 = std::fmin (x1, level);
    y1 = std::fmin (y1, level);
}

void LevelMeter::lowPassStep() noexcept
{
    const float y = b0 * envelope + b1 * x1 + a1 * y1;
    x1 = envelope;
    y1 = y;
    output.store (y, std::memory_order_relaxed);
    // A separate load and store are enough as long as one thread publishes; two would lose counts.
    published.store (published.load (std::memory_order_relaxed) + 1u, std::memory_order_relaxed);
}

void LevelMeter::processBlock (const float* samples) noexcept
{
    applyLowering();

    const float g = scales[mode != 0 ? 1 : 0] * inputGain;
    const float keep = 1.0f - releaseCoef;
    float env = envelope;

    for (int i = 0; i < blockSize; ++i)
    {
        const float v = std::abs (samples[i]) * g;

        if (v > env)
        {
            env += (v - env) * attackCoef;
            if (env > ceiling)
                env = ceiling;
        }
        else
        {
            env = env * keep;
        }
    }

    envelope = env < envelopeFloor ? envelopeFloor : env;
    lowPassStep();
}

void LevelMeter::decayBlock() noexcept
{
    applyLowering();

    const float keep = 1.0f - releaseCoef;
    float env = envelope;

    for (int i = 0; i < blockSize; ++i)
        env = env * keep;

    envelope = env < envelopeFloor ? envelopeFloor : env;
    lowPassStep();
}
