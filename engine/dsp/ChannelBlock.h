#pragma once

#include <cstdint>

/** Every effect of the engine processes blocks of exactly this many samples. */
inline constexpr int blockSize = 32;

/** One channel of one block, aligned so block arithmetic runs four samples at a time. */
struct alignas (16) ChannelBlock
{
    float samples[blockSize];

    float* data() noexcept { return samples; }
    const float* data() const noexcept { return samples; }
};

// Block arithmetic: every pointer addresses blockSize floats.
void copyBlock (float* dst, const float* src) noexcept;
void addBlocks (float* dst, const float* a, const float* b) noexcept;
void subtractBlocks (float* dst, const float* a, const float* b) noexcept;
void scaleBlock (float* dst, const float* src, float k) noexcept;
void accumulateBlock (float* dst, const float* src) noexcept;
void accumulateScaledBlock (float* dst, const float* src, float k) noexcept;
void subtractFromBlock (float* dst, const float* src) noexcept;
void multiplyBlock (float* dst, float k) noexcept;

/** Mode 2 fills with white noise in [-1, 1) from the process-wide generator,
    mode 1 with ones, any other mode with zeros.
*/
void fillBlock (float* block, int mode) noexcept;

/** The process-wide block of 1e-10 noise added to main inputs so that no
    filter state decays into subnormal numbers. Built once at program start.
*/
const ChannelBlock& getAntiDenormalNoise() noexcept;
