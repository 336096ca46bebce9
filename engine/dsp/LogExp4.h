#pragma once

#include "engine/dsp/Float4.h"
#include "engine/dsp/InstructionSet.h"

/** Polynomial log2 and exp2 of four lanes for the "180" side chain, whose
    per-sample feedback waits on the log (the exp runs beside it): no table,
    no branch, and the shortest dependency chain that keeps the model's
    output where the written algorithm puts it. Ops is Sse2Ops or Avx2Ops
    (InstructionSet.h).

    minusLog2Magnitude (x, offset, scaled) = factor (-log2 |x|) + offset for
    normal x of either sign, within 1.2e-7 factor absolutely beyond the
    float result's own rounding (the envelope compares and subtracts levels,
    so absolute error is what counts; the offset and the factor let a caller
    subtract and scale inside the polynomial and its last multiply-add);
    exp2Parts (x) = 2^x for |x| < 126, within 2 ulp, as a fraction in
    [0.7, 1.42) and a power of two, so that a caller can scale by the power
    of two ahead of time and multiply by the fraction last.
*/
namespace logExp4Detail
{
template <class Ops>
inline Float4 mulAdd (Float4 a, float b, Float4 c) noexcept { return Ops::mulAdd (a, broadcast4 (b), c); }

constexpr int sqrtHalfBits = 0x3f3504f3;
} // namespace logExp4Detail

/** The polynomial of minusLog2Magnitude with every lane's coefficients
    times that lane's factor, made once ahead of a loop.
*/
struct MinusLog2Scaled
{
    explicit MinusLog2Scaled (Float4 laneFactor) noexcept
        : factor (laneFactor)
    {
        // -log2 (1 + f) = f q (f) with q = sum of c[j] f^j, and the tree's
        // first level c[2i] + c[2i + 1] f read as (c[2i] - c[2i + 1]) + c[2i + 1] m.
        constexpr float slope[4] = { 7.213529348e-01f, 3.602251709e-01f, 2.492718250e-01f, 1.427597404e-01f };
        constexpr float intercept[4] = { -2.164047956e+00f, -8.411418796e-01f, -5.365606993e-01f, -3.754123151e-01f };
        for (int i = 0; i < 4; ++i)
        {
            slopes[i] = laneFactor * slope[i];
            intercepts[i] = laneFactor * intercept[i];
        }
    }

    Float4 factor;
    Float4 slopes[4], intercepts[4];
};

/** factor (-log2 |x|) + offset for normal x, lane by lane. */
template <class Ops>
inline Float4 minusLog2Magnitude (Float4 x, Float4 offset, const MinusLog2Scaled& p) noexcept
{
    using namespace logExp4Detail;

    // |x| = 2^k m with m in [sqrt 0.5, sqrt 2), straight from the bits. The
    // sign bit takes no part in m, and shifting it out first gives k.
    const Int4 t = reinterpret_cast<Int4> (x) - sqrtHalfBits;
    const Int4 k = (t << 1) >> 24;
    const Float4 m = reinterpret_cast<Float4> ((t & 0x007fffff) + sqrtHalfBits);
    const Float4 f = m - 1.0f;

    // q of degree 7 evaluated as a tree (Estrin), so its depth is three
    // multiply-adds rather than seven; its first level reads m, so it need
    // not wait for f.
    const Float4 f2 = f * f;
    const Float4 f4 = f2 * f2;
    const Float4 q01 = Ops::mulAdd (m, p.slopes[0], p.intercepts[0]);
    const Float4 q23 = Ops::mulAdd (m, p.slopes[1], p.intercepts[1]);
    const Float4 q45 = Ops::mulAdd (m, p.slopes[2], p.intercepts[2]);
    const Float4 q67 = Ops::mulAdd (m, p.slopes[3], p.intercepts[3]);
    const Float4 q03 = Ops::mulAdd (q23, f2, q01);
    const Float4 q47 = Ops::mulAdd (q67, f2, q45);
    const Float4 q = Ops::mulAdd (q47, f4, q03);

    return Ops::mulAdd (f, q, offset - __builtin_convertvector (k, Float4) * p.factor);
}

struct Exp2Parts
{
    Float4 fraction;   // 2^(x - n), n the nearest integer to x
    Float4 scale;      // 2^n
};

template <class Ops>
inline Exp2Parts exp2Parts (Float4 x) noexcept
{
    using namespace logExp4Detail;

    // n in the low mantissa bits of x + 1.5 2^23; shifted up, it is the
    // exponent of 2^n.
    const Float4 shifted = x + 0x1.8p23f;
    const Float4 scale = reinterpret_cast<Float4> ((reinterpret_cast<Int4> (shifted) << 23) + 0x3f800000);
    const Float4 f = x - Ops::nearest (x);

    // 2^f on [-0.5, 0.5] to degree 6, as a tree.
    const Float4 f2 = f * f;
    const Float4 f4 = f2 * f2;
    const Float4 p01 = mulAdd<Ops> (f, 6.931471825e-01f, broadcast4 (1.0f));
    const Float4 p23 = mulAdd<Ops> (f, 5.550327152e-02f, broadcast4 (2.402265072e-01f));
    const Float4 p45 = mulAdd<Ops> (f, 1.340042800e-03f, broadcast4 (9.618056938e-03f));
    const Float4 p03 = Ops::mulAdd (p23, f2, p01);
    const Float4 p46 = mulAdd<Ops> (f2, 1.546144485e-04f, p45);
    return { Ops::mulAdd (p46, f4, p03), scale };
}

/** 2^x in every lane, for |x| < 126. */
template <class Ops>
inline Float4 exp2 (Float4 x) noexcept
{
    const Exp2Parts parts = exp2Parts<Ops> (x);
    return parts.fraction * parts.scale;
}
