#pragma once

#include <cstring>
#include <type_traits>
#include <immintrin.h>

// Four- and eight-lane single-precision vectors (GCC vector extensions: SSE2
// on x86-64, and AVX for eight lanes inside the AVX2 kernels, which inline
// everything they use). Lane arithmetic is the IEEE arithmetic of the scalar
// code, so a kernel that runs independent recurrences side by side gives each
// lane exactly the scalar result.
typedef float Float4 __attribute__ ((vector_size (16)));
typedef int Int4 __attribute__ ((vector_size (16)));
typedef float Float8 __attribute__ ((vector_size (32)));
typedef int Int8 __attribute__ ((vector_size (32)));

/** The integer vector of a float vector's size, for its bits. */
template <typename V>
using IntLanes = std::conditional_t<sizeof (V) == sizeof (Float4), Int4, Int8>;

inline Float4 broadcast4 (float x) noexcept { return Float4 { x, x, x, x }; }

inline Float4 load4 (const float* p) noexcept
{
    Float4 v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

inline void store4 (float* p, Float4 v) noexcept { std::memcpy (p, &v, sizeof (v)); }

/** std::max (lo, x) lane by lane: x where lo < x, else lo (also for NaN x),
    which is exactly what maxps (x, lo) computes.
*/
inline Float4 max4 (Float4 lo, Float4 x) noexcept { return _mm_max_ps (x, lo); }

/** max4 on four or eight lanes (the eight-lane form for the AVX2 kernels,
    which inline it).
*/
inline Float4 maxLanes (Float4 lo, Float4 x) noexcept { return max4 (lo, x); }
[[gnu::target ("avx2")]] inline Float8 maxLanes (Float8 lo, Float8 x) noexcept { return _mm256_max_ps (x, lo); }

/** a with its sign bit flipped where b is negative, lane by lane. */
template <typename V>
inline V flipSignBy (V a, V b) noexcept
{
    using I = IntLanes<V>;
    return reinterpret_cast<V> (reinterpret_cast<I> (a) ^ (reinterpret_cast<I> (b) & static_cast<int> (0x80000000u)));
}

/** |x| by clearing the sign bit. */
template <typename V>
inline V absLanes (V x) noexcept
{
    using I = IntLanes<V>;
    return reinterpret_cast<V> (reinterpret_cast<I> (x) & 0x7fffffff);
}
