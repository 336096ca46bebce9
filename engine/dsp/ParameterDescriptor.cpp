/*
 * Converts parameters between a 0 to 1 position and a plain value, with one forward and one
 * inverse formula per curve type. The two switches must change together, or a value will not
 * return to the position it came from. The table here uses only the linear and the stepped curve.
 * The logarithmic curves divide by min and need it to be nonzero, and the linear one needs min and
 * max to differ.
 */
#include "engine/dsp/ParameterDescriptor.h"

#include <cmath>

namespace
{
constexpr int qorSorvalenEffectType = 409;

constexpr ParameterDescriptor qorSorvalenDescriptors[] = {
    { 2, 0.0f, 1.0f, "Model", nullptr },
    { 0, 0.0f, 100.0f, "Dry", "%" },
    { 0, 0.0f, 100.0f, "Wet", "%" },
    { 2, 0.0f, 1.0f, "Vocal Mod", nullptr },
    { 0, 0.0f, 100.0f, "Compression", "%" },
    { 0, -15.0f, 15.0f, "Level", "dB" },
};

constexpr float sevenNinths = 0.7777778f;
constexpr float twoNinths = 0.22222222f;

float clampTo (float v, float lo, float hi) noexcept
{
    // NaN fails both comparisons and is returned unchanged.
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

float power (float base, float exponent) noexcept { return std::pow (base, exponent); }
float logOf (float x) noexcept { return std::log (x); }
} // namespace

const ParameterDescriptor* getParameterDescriptors (int effectType) noexcept
{
    return effectType == qorSorvalenEffectType ? qorSorvalenDescriptors : nullptr;
}

int getParameterDescriptorCount (int effectType) noexcept
{
    return effectType == qorSorvalenEffectType
               ? static_cast<int> (sizeof (qorSorvalenDescriptors) / sizeof (qorSorvalenDescriptors[0]))
               : 0;
}

float normalisedToValue (const ParameterDescriptor& row, float n) noexcept
{
    const float lo = row.min;
    const float hi = row.max;

    switch (row.type)
    {
        // Equal steps of n multiply by equal ratios: for 20 to 20000, n = 0.5 gives about 632.
        case 1:
            return lo * power (hi / lo, n);

        case 2:
        {
            const float x = lo + (hi - lo) * n;
            // Halves round away from zero, so on a 0 to 1 switch n = 0.5 gives 1 and 0.49 gives 0.
            return std::trunc (x >= 0.0f ? x + 0.5f : x - 0.5f);
        }

        case 3:
            return n <= 0.0f ? -1000.0f : lo + (hi - lo) * n;

        case 4:
            // Both ends leave the curve for fixed values; in between it is type 1.
            if (n == 0.0f)
                return 0.0f;
            if (n == 1.0f)
                return 1000.0f;
            return lo * power (hi / lo, n);

        // Two straight lines meet at 0 in the middle: for -20 to 10, n = 0.25 gives -10 and n =
        // 0.75 gives 5.
        case 5:
            if (n == 0.5f)
                return 0.0f;
            return n > 0.5f ? (n - 0.5f) * 2.0f * hi : (0.5f - n) * 2.0f * lo;

        case 6:
            if (n == 0.5f)
                return 0.0f;
            // A logarithmic curve mirrored about 0: for 1 to 100, n = 0.75 gives 10 and n = 0.25
            // gives -10. Next to the middle the value jumps from 0 to lo or -lo.
            return n > 0.5f ? lo * power (hi / lo, (n - 0.5f) * 2.0f)
                            : -lo * power (hi / lo, (0.5f - n) * 2.0f);

        case 7:
            // Type 1 turned round, so the fine steps lie near hi: for 1 to 100, n = 0.5 gives 91.
            return (hi + lo) - lo * power (hi / lo, 1.0f - n);

        case 8:
            if (n == 0.5f)
                return 1.0f;
            // Logarithmic on each side of 1: for 0.25 to 4, n = 0.25 gives 0.5 and n = 0.75 gives
            // 2.
            return n < 0.5f ? lo * power (1.0f / lo, 2.0f * n) : power (hi, (n - 0.5f) * 2.0f);

        case 9:
            if (n == 0.0f)
                return -1000.0f;
            // The lower half of the travel covers two thirds of the range: for -60 to 0, n = 0.25
            // gives -40, 0.5 gives -20 and 0.75 gives -10.
            return n <= 0.5f ? lo + (hi - lo) * 4.0f * n / 3.0f
                             : lo + (hi - lo) * (2.0f * n + 1.0f) / 3.0f;

        case 10:
            if (n <= 0.0f)
                return -1000.0f;
            // The first 7/9 of the travel runs from lo up to 0, the rest from 0 to hi.
            return n < sevenNinths ? lo * (1.0f - n / sevenNinths) : hi * (n - sevenNinths) / twoNinths;

        default:
            return lo + (hi - lo) * n;
    }
}

float valueToNormalised (const ParameterDescriptor& row, float& v) noexcept
{
    const float lo = row.min;
    const float hi = row.max;

    switch (row.type)
    {
        case 1:
        case 4:
            v = clampTo (v, lo, hi);
            return logOf (v / lo) / logOf (hi / lo);

        case 2:
            v = clampTo (v, lo, hi);
            return (v - lo) / (hi - lo);

        case 3:
            // Only the top is clamped. A value below lo keeps its number and maps to 0, so the
            // -1000 of the forward curve survives the round trip; types 9 and 10 do the same.
            if (v > hi)
                v = hi;
            return v < lo ? 0.0f : (v - lo) / (hi - lo);

        case 5:
            v = hi < lo ? clampTo (v, hi, lo) : clampTo (v, lo, hi);
            return v < 0.0f ? 0.5f - 0.5f * v / lo : 0.5f + 0.5f * v / hi;

        case 6:
            if (v > hi)
                v = hi;
            else if (v < -hi)
                v = -hi;
            // The gap between -lo and lo has no position of its own, so it maps to the middle and
            // v is left as it is.
            if (-lo < v && v < lo)
                return 0.5f;
            return v > 0.0f ? 0.5f + 0.5f * logOf (v / lo) / logOf (hi / lo)
                            : 0.5f - 0.5f * logOf (-v / lo) / logOf (hi / lo);

        case 7:
            v = clampTo (v, lo, hi);
            return 1.0f - logOf ((hi + lo - v) / lo) / logOf (hi / lo);

        case 8:
            v = clampTo (v, lo, hi);
            if (v == 1.0f)
                return 0.5f;
            return v < 1.0f ? 0.5f * logOf (v / lo) / logOf (1.0f / lo) : 0.5f + 0.5f * logOf (v) / logOf (hi);

        case 9:
            if (v > hi)
                v = hi;
            if (v < lo)
                return 0.0f;
            return v <= lo + 2.0f * (hi - lo) / 3.0f ? 3.0f * (v - lo) / (4.0f * (hi - lo))
                                                      : 3.0f * (v - lo) / (2.0f * (hi - lo)) - 0.5f;

        case 10:
            if (v > hi)
                v = hi;
            if (v < lo)
                return 0.0f;
            return v <= 0.0f ? (1.0f - v / lo) * sevenNinths : sevenNinths + twoNinths * v / hi;

        case 0:
        default:
            // A row may run downwards, so the clamp takes its bounds in order while the formula
            // keeps the row's direction: for 10 to 0, v = 2.5 gives 0.75.
            v = hi < lo ? clampTo (v, hi, lo) : clampTo (v, lo, hi);
            return (v - lo) / (hi - lo);
    }
}
