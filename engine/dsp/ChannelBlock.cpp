/*
 * Does the sample-by-sample arithmetic on blocks of blockSize floats and fills blocks with noise
 * or constants. The noise generator keeps one state for the whole process, which each noise fill
 * advances. The block behind getAntiDenormalNoise is drawn from it during static initialisation,
 * so later fills continue from there.
 */
#include "engine/dsp/ChannelBlock.h"

#include <atomic>

namespace
{
// The generator is never reseeded; the atomic only keeps concurrent callers
// free of undefined behaviour.
std::atomic<std::uint32_t> noiseState { 1u };

ChannelBlock makeAntiDenormalNoise() noexcept
{
    ChannelBlock block;
    fillBlock (block.samples, 2);
    multiplyBlock (block.samples, 1e-10f);
    return block;
}

const ChannelBlock antiDenormalNoise = makeAntiDenormalNoise();
} // namespace

// The __restrict promise means dst and src must not overlap; the functions below make no such
// promise, so their dst may equal a source.
void copyBlock (float* __restrict dst, const float* __restrict src) noexcept
{
    for (int i = 0; i < blockSize; ++i)
        dst[i] = src[i];
}

void addBlocks (float* dst, const float* a, const float* b) noexcept
{
    for (int i = 0; i < blockSize; ++i)
        dst[i] = a[i] + b[i];
}

void subtractBlocks (float* dst, const float* a, const float* b) noexcept
{
    for (int i = 0; i < blockSize; ++i)
        dst[i] = a[i] - b[i];
}

void scaleBlock (float* dst, const float* src, float k) noexcept
{
    for (int i = 0; i < blockSize; ++i)
        dst[i] = src[i] * k;
}

void accumulateBlock (float* dst, const float* src) noexcept
{
    for (int i = 0; i < blockSize; ++i)
        dst[i] = dst[i] + src[i];
}

void accumulateScaledBlock (float* dst, const float* src, float k) noexcept
{
    for (int i = 0; i < blockSize; ++i)
        dst[i] = dst[i] + src[i] * k;
}

void subtractFromBlock (float* dst, const float* src) noexcept
{
    for (int i = 0; i < blockSize; ++i)
        dst[i] = dst[i] - src[i];
}

void multiplyBlock (float* dst, float k) noexcept
{
    for (int i = 0; i < blockSize; ++i)
        dst[i] = dst[i] * k;
}

void fillBlock (float* block, int mode) noexcept
{
    if (mode == 2)
    {
        std::uint32_t state = noiseState.load (std::memory_order_relaxed);

        for (int i = 0; i < blockSize; ++i)
        {
            // The low 30 bits over 2^29, less 1: from state 1 the first step leaves 29785766,
            // which gives about -0.9445.
            state = state * 1103515245u + 12345u;
            block[i] = static_cast<float> (state & 0x3FFFFFFFu) * (1.0f / 536870912.0f) - 1.0f;
        }

        // Stored once per block, so two calls running at once may draw the same noise.
        noiseState.store (state, std::memory_order_relaxed);
        return;
    }

    const float value = mode == 1 ? 1.0f : 0.0f;

    for (int i = 0; i < blockSize; ++i)
        block[i] = value;
}

const ChannelBlock& getAntiDenormalNoise() noexcept
{
    return antiDenormalNoise;
}
