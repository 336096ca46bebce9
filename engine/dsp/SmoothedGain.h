#pragma once

#include <atomic>

/** A gain that moves 0.08 of the remaining distance to its target once per
    block and snaps to 0 below 1e-6. The value is set from the message thread
    and the target read by the audio thread, hence the relaxed atomic.
*/
struct SmoothedGain
{
    float current = 0.0f;
    std::atomic<float> target { 0.0f };
    float value = 0.0f;
    float scaleA = 1.0f;
    float scaleB = 1.0f;

    void setValue (float v) noexcept
    {
        value = v;
        target.store (v * scaleA * scaleB, std::memory_order_relaxed);
    }

    /** Starts at the target without a ramp. */
    void snapToTarget() noexcept { current = target.load (std::memory_order_relaxed); }

    /** Value v, reached at once. */
    void startAt (float v) noexcept
    {
        setValue (v);
        snapToTarget();
    }

    /** Once per block, before the gain is used. */
    void advance() noexcept
    {
        current = current + (target.load (std::memory_order_relaxed) - current) * 0.08f;
        if (current < 1e-6f && current > -1e-6f)
            current = 0.0f;
    }
};
