#pragma once

#include "engine/dsp/Float4.h"

#include <immintrin.h>

/** The vector instruction sets the kernels are built for: SSE2, which every
    x86-64 processor has, and AVX2 with FMA. A model picks the best one its
    processor runs when it is built; tests and the benchmark may pick the
    other to compare.
*/
enum class InstructionSet { sse2, avx2 };

// GCC builds the eight-lane kernels inside their AVX2 entry points. Clang
// refuses eight-lane vector arguments in any function built without AVX, so
// clang builds (the fuzzing tree) keep to SSE2.
#if defined(__clang__)
#define QS_DSP_EIGHT_LANE_KERNELS 0
#else
#define QS_DSP_EIGHT_LANE_KERNELS 1
#endif

/** avx2 when this processor runs AVX2 and FMA, else sse2 (found once). */
InstructionSet bestInstructionSet() noexcept;

/** The set asked for when this processor runs it, else sse2. */
InstructionSet supportedInstructionSet (InstructionSet wanted) noexcept;

/** The few operations whose best form differs between the sets, for kernels
    written once as templates over them. A kernel's AVX2 entry point carries
    the same target attribute and is flattened, so that everything it calls
    is compiled for the set inside it while the SSE2 entry stays plain.
*/
struct Sse2Ops
{
    static constexpr bool fused = false;

    /** a b + c, rounded twice. */
    static Float4 mulAdd (Float4 a, Float4 b, Float4 c) noexcept { return a * b + c; }

    /** x rounded to the nearest integer (ties to even), for |x| < 2^22. */
    static Float4 nearest (Float4 x) noexcept
    {
        const Float4 shift = broadcast4 (0x1.8p23f);
        return (x + shift) - shift;
    }

    /** a where the sign bit of mask is set, else b. */
    static Float4 whereNegative (Float4 mask, Float4 a, Float4 b) noexcept
    {
        const Int4 negative = reinterpret_cast<Int4> (mask) >> 31;
        return reinterpret_cast<Float4> ((reinterpret_cast<Int4> (a) & negative) | (reinterpret_cast<Int4> (b) & ~negative));
    }
};

struct Avx2Ops
{
    static constexpr bool fused = true;

    /** a b + c, rounded once. */
    [[gnu::target ("avx2,fma")]] static Float4 mulAdd (Float4 a, Float4 b, Float4 c) noexcept
    {
        return _mm_fmadd_ps (a, b, c);
    }

    [[gnu::target ("avx2,fma")]] static Float8 mulAdd (Float8 a, Float8 b, Float8 c) noexcept
    {
        return _mm256_fmadd_ps (a, b, c);
    }

    [[gnu::target ("avx2,fma")]] static Float4 nearest (Float4 x) noexcept
    {
        return _mm_round_ps (x, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    }

    [[gnu::target ("avx2,fma")]] static Float4 whereNegative (Float4 mask, Float4 a, Float4 b) noexcept
    {
        return _mm_blendv_ps (b, a, mask);
    }
};
