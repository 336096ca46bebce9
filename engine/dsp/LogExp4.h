#pragma once

#include "engine/dsp/Float4.h"

#include <cstdint>
#include <emmintrin.h>

/** Natural logarithm and exponential of four lanes with SSE2, for the
    per-sample side chains that would otherwise wait on two library calls per
    lane. Both reduce the argument and evaluate a short polynomial in double,
    where the reduction and the polynomial are accurate to about 2^-30, so the
    float results stay within 1 ulp of the correctly rounded ones. Arguments
    the fast path does not cover (for the log: zero, negative, subnormal,
    infinite and NaN; for the exp: |x| > 88 and NaN) take the library's
    functions lane by lane.
*/
namespace logExp4Detail
{
extern const double logTable[128][2];   // { invc, logc }
extern const double expTable[32];

Float4 logSpecial (Float4 x, Float4 result, int lanes) noexcept;
Float4 expSpecial (Float4 x, Float4 result, int lanes) noexcept;

constexpr double ln2 = 0x1.62e42fefa39efp-1;

// The table row at a byte offset: offsets come out of the vector register
// already scaled, so the address needs no further arithmetic.
inline const double* logRow (unsigned offset) noexcept
{
    return reinterpret_cast<const double*> (reinterpret_cast<const char*> (logTable) + offset);
}

// ln z = logc + log1p (r) for z in the table's interval; log1p by its series
// to r^4, enough for |r| < 2^-7.
inline __m128d logHalf (__m128 z, __m128i k, unsigned offset0, unsigned offset1) noexcept
{
    const __m128d e0 = _mm_load_pd (logRow (offset0));
    const __m128d e1 = _mm_load_pd (logRow (offset1));
    const __m128d invc = _mm_unpacklo_pd (e0, e1);
    const __m128d logc = _mm_unpackhi_pd (e0, e1);

    const __m128d r = _mm_sub_pd (_mm_mul_pd (_mm_cvtps_pd (z), invc), _mm_set1_pd (1.0));
    const __m128d r2 = _mm_mul_pd (r, r);
    const __m128d odd = _mm_add_pd (_mm_set1_pd (-0.5), _mm_mul_pd (r, _mm_set1_pd (1.0 / 3.0)));
    const __m128d tail = _mm_add_pd (_mm_mul_pd (r2, odd), _mm_mul_pd (_mm_mul_pd (r2, r2), _mm_set1_pd (-0.25)));
    const __m128d base = _mm_add_pd (_mm_add_pd (_mm_mul_pd (_mm_cvtepi32_pd (k), _mm_set1_pd (ln2)), logc), r);
    return _mm_add_pd (base, tail);
}

// e^x = 2^(n/32) 2^(t/32) with n = round (32 x / ln 2) and |t| <= 1/2; the
// second factor by its series to t^3.
// With reduction = 32 / ln 2 times a power of two p, this is e^(p x): scaling by
// p is exact in double, so the result is bit for bit that of e^(float (p x))
// whenever float (p x) is exact.
inline __m128d expHalf (__m128 x, double reduction) noexcept
{
    const __m128d shift = _mm_set1_pd (0x1.8p52);
    const __m128d z = _mm_mul_pd (_mm_cvtps_pd (x), _mm_set1_pd (reduction));
    const __m128d shifted = _mm_add_pd (z, shift);   // n in the low mantissa bits
    const __m128d t = _mm_sub_pd (z, _mm_sub_pd (shifted, shift));

    const __m128i bits = _mm_castpd_si128 (shifted);
    const unsigned n0 = static_cast<unsigned> (_mm_cvtsi128_si32 (bits));
    const unsigned n1 = static_cast<unsigned> (_mm_cvtsi128_si32 (_mm_shuffle_epi32 (bits, _MM_SHUFFLE (3, 2, 3, 2))));
    const __m128d table = _mm_loadh_pd (_mm_load_sd (&expTable[n0 & 31u]), &expTable[n1 & 31u]);
    // (n - n mod 32) << 47 adds n div 32 to the exponent; the shift constant's
    // bits leave the 64-bit lane.
    const __m128i exponent = _mm_slli_epi64 (_mm_and_si128 (bits, _mm_set1_epi64x (~std::int64_t { 31 })), 47);
    const __m128d scale = _mm_castsi128_pd (_mm_add_epi64 (_mm_castpd_si128 (table), exponent));

    const __m128d t2 = _mm_mul_pd (t, t);
    const __m128d low = _mm_add_pd (_mm_set1_pd (1.0), _mm_mul_pd (t, _mm_set1_pd (0x1.62e42fefa39efp-6)));
    const __m128d high = _mm_add_pd (_mm_set1_pd (0x1.ebfbdff82c58fp-13), _mm_mul_pd (t, _mm_set1_pd (0x1.c6b08d704a0c0p-20)));
    return _mm_mul_pd (_mm_add_pd (low, _mm_mul_pd (t2, high)), scale);
}
constexpr double expScale = 0x1.71547652b82fep+5;   // 32 / ln 2

/** The used lanes' bits of a movemask. */
template <int lanes>
constexpr int laneMask = (1 << lanes) - 1;

/** ln x in the first `lanes` lanes (1 to 4); with two or fewer only the low
    half is computed and the other lanes hold 0.
*/
template <int lanes>
inline Float4 logLanes (Float4 x) noexcept
{
    static_assert (lanes >= 1 && lanes <= 4);

    // x = 2^k z with z in [0.69921875, 1.3984375); the table offset is
    // 16 bytes times the seven bits below z's leading ones.
    const __m128i ix = _mm_castps_si128 (x);
    const __m128i tmp = _mm_sub_epi32 (ix, _mm_set1_epi32 (0x3f330000));
    const __m128i k = _mm_srai_epi32 (tmp, 23);
    const __m128 z = _mm_castsi128_ps (_mm_sub_epi32 (ix, _mm_and_si128 (tmp, _mm_set1_epi32 (static_cast<int> (0xff800000u)))));
    const __m128i offsets = _mm_and_si128 (_mm_srli_epi32 (tmp, 12), _mm_set1_epi32 (127 << 4));

    // The shuffle's lane must be an immediate for every compiler.
    const auto offsetOf = [offsets] (int lane)
    {
        switch (lane)
        {
            case 1:  return static_cast<unsigned> (_mm_cvtsi128_si32 (_mm_shuffle_epi32 (offsets, 0x55)));
            case 2:  return static_cast<unsigned> (_mm_cvtsi128_si32 (_mm_shuffle_epi32 (offsets, 0xaa)));
            case 3:  return static_cast<unsigned> (_mm_cvtsi128_si32 (_mm_shuffle_epi32 (offsets, 0xff)));
            default: return static_cast<unsigned> (_mm_cvtsi128_si32 (offsets));
        }
    };

    Float4 result;

    if constexpr (lanes <= 2)
    {
        result = _mm_cvtpd_ps (logHalf (z, k, offsetOf (0), offsetOf (1)));
    }
    else
    {
        const __m128d low = logHalf (z, k, offsetOf (0), offsetOf (1));
        const __m128d high = logHalf (_mm_movehl_ps (z, z), _mm_shuffle_epi32 (k, _MM_SHUFFLE (3, 2, 3, 2)),
                                      offsetOf (2), offsetOf (3));
        result = _mm_movelh_ps (_mm_cvtpd_ps (low), _mm_cvtpd_ps (high));
    }

    // Positive normal x has ix - 2^23 in [0, 0x7f000000).
    const __m128i biased = _mm_sub_epi32 (ix, _mm_set1_epi32 (0x00800000));
    const __m128i outside = _mm_or_si128 (_mm_cmplt_epi32 (biased, _mm_setzero_si128()),
                                          _mm_cmpgt_epi32 (biased, _mm_set1_epi32 (0x7effffff)));
    const int special = _mm_movemask_ps (_mm_castsi128_ps (outside)) & laneMask<lanes>;

    if (__builtin_expect (special != 0, 0))
        return logSpecial (x, result, special);

    return result;
}

/** e^(p x) in the first `lanes` lanes, for p a power of two (pOfX = p x,
    which must be exact in float); the same bits as e^(pOfX), with the
    scaling folded into the reduction's constant. The other lanes are as in
    logLanes.
*/
template <int lanes>
inline Float4 expScaledLanes (Float4 x, double p, Float4 pOfX) noexcept
{
    static_assert (lanes >= 1 && lanes <= 4);

    Float4 result;

    if constexpr (lanes <= 2)
    {
        result = _mm_cvtpd_ps (expHalf (x, p * expScale));
    }
    else
    {
        const __m128d low = expHalf (x, p * expScale);
        const __m128d high = expHalf (_mm_movehl_ps (x, x), p * expScale);
        result = _mm_movelh_ps (_mm_cvtpd_ps (low), _mm_cvtpd_ps (high));
    }

    const int special = _mm_movemask_ps (_mm_cmpnle_ps (abs4 (pOfX), broadcast4 (88.0f))) & laneMask<lanes>;

    if (__builtin_expect (special != 0, 0))
        return expSpecial (pOfX, result, special);

    return result;
}
} // namespace logExp4Detail

/** ln x in every lane. */
inline Float4 log4 (Float4 x) noexcept { return logExp4Detail::logLanes<4> (x); }

/** e^x in every lane. */
inline Float4 exp4 (Float4 x) noexcept { return logExp4Detail::expScaledLanes<4> (x, 1.0, x); }

/** log4 in the first `lanes` lanes only. */
template <int lanes>
inline Float4 logFirstLanes (Float4 x) noexcept { return logExp4Detail::logLanes<lanes> (x); }

/** exp4 (-0.5f * x) in the first `lanes` lanes, bit for bit, with the
    halving folded into the reduction so that it leaves the dependency chain.
*/
template <int lanes>
inline Float4 expOfMinusHalfFirstLanes (Float4 x) noexcept
{
    return logExp4Detail::expScaledLanes<lanes> (x, -0.5, -0.5f * x);
}
