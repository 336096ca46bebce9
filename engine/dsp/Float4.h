#pragma once

#include <cstring>

// Four-lane single-precision vectors (GCC vector extensions, SSE2 on x86-64).
// Lane arithmetic is the IEEE arithmetic of the scalar code, so a kernel that
// runs four independent recurrences side by side gives each lane exactly the
// scalar result.
typedef float Float4 __attribute__ ((vector_size (16)));
typedef int Int4 __attribute__ ((vector_size (16)));

inline Float4 broadcast4 (float x) noexcept { return Float4 { x, x, x, x }; }

inline Float4 load4 (const float* p) noexcept
{
    Float4 v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

inline void store4 (float* p, Float4 v) noexcept { std::memcpy (p, &v, sizeof (v)); }

/** std::max (lo, x) lane by lane: x where lo < x, else lo. */
inline Float4 max4 (Float4 lo, Float4 x) noexcept { return lo < x ? x : lo; }

inline Float4 abs4 (Float4 x) noexcept { return x < 0.0f ? -x : x; }
