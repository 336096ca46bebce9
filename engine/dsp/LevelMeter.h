#pragma once

#include <atomic>
#include <cstdint>

/** Peak-follower ballistics at the sample rate, smoothed by a one-pole
    low-pass at the block rate. The output is published once per block so the
    editor may read it from another thread.
*/
class LevelMeter
{
public:
    LevelMeter() noexcept { init(); }

    void init() noexcept;
    void setMode (int newMode) noexcept;
    void prepare (float rate) noexcept;
    void reset() noexcept;

    /** One block of blockSize samples. */
    void processBlock (const float* samples) noexcept;

    /** A block without input: the envelope releases for blockSize samples. */
    void decayBlock() noexcept;

    float getOutput() const noexcept { return output.load (std::memory_order_relaxed); }

    /** How many outputs have been published: a count that stands still
        while no audio runs, which the output alone cannot tell. */
    std::uint32_t getPublishedCount() const noexcept { return published.load (std::memory_order_relaxed); }

    /** How fast the output falls on silence, in dB per second. */
    float getReleaseDbPerSecond() const noexcept;

    /** From any thread: the next block first brings the envelope and the
        smoothing down to at most this output, so that audio coming back
        after a pause resumes from the fall shown meanwhile, not from the
        reading held since. */
    void lowerTo (float level) noexcept { lowering.store (level, std::memory_order_relaxed); }

    float sampleRate = 44100.0f;
    float envelope = 0.0f;
    float attackTime = 0.023f;
    float attackCoef = 0.0f;
    float blockRate = 1378.125f;
    float x1 = 0.0f, y1 = 0.0f;
    float b0 = 0.0f, b1 = 0.0f, a1 = 0.0f;
    float releaseTime = 0.67f;
    float releaseCoef = 0.0f;
    std::atomic<float> output { 1e-6f };
    int mode = 0;
    float scales[2] = { 4.05f, 5.2f };
    float ceiling = 2.0f;
    float inputGain = 1.0f;

private:
    void designCoefficients() noexcept;
    void applyLowering() noexcept;
    void lowPassStep() noexcept;

    static_assert (std::atomic<float>::is_always_lock_free && std::atomic<std::uint32_t>::is_always_lock_free);

    std::atomic<std::uint32_t> published { 0 };
    // Below 0: nothing asked.
    std::atomic<float> lowering { -1.0f };
};
