/*
 * Turns numbers into display text. Both SI-prefix functions run the same format routine and differ
 * only in the table of decimals they hand it. That routine picks a range by magnitude, scales the
 * value, looks up the decimals and lets formatDigits choose between fixed and rounded output.
 */
#include "framework/util/ValueText.h"

#include <cmath>

namespace zt
{

juce::String formatFixed (double value, int numDecimals)
{
    jassert (numDecimals > 0);
    // Zero decimals would make juce::String print shortest digits, so at least one is forced even
    // where the assertion is compiled out.
    return juce::String (value, juce::jmax (1, numDecimals));
}

juce::String formatRounded (double value)
{
    // juce::String (value, 0) prints shortest digits instead of rounding.
    const auto rounded = std::nearbyint (value);

    // Below this bound the cast to 64 bits is exact; NaN and infinity fail the comparison and
    // never reach the cast.
    if (std::abs (rounded) < 1.0e15)
        return juce::String (static_cast<juce::int64> (rounded));

    return juce::String (rounded);
}

namespace
{
    // Decimals 0 means a rounded whole number.
    juce::String formatDigits (double value, int numDecimals)
    {
        return numDecimals > 0 ? formatFixed (value, numDecimals) : formatRounded (value);
    }

    struct DigitRule
    {
        // Decimals of each step; 0 is a rounded whole number.
        int milliBelowHundredth, milliBelowTenth, milliRest;
        int kiloFromTenThousand, kiloRest;
        int plainBelowOne, plainBelowTen, plainBelowHundred, plainRest;
    };

    // In field order: 0.005 with milli gives 2 decimals, "5.00 m"; 12000 with kilo gives 1, "12.0
    // k"; a plain 50 gives 1, "50.0".
    constexpr DigitRule normalRule { 2, 1, 0, 1, 2, 3, 2, 1, 0 };

    // One digit less in every step.
    constexpr DigitRule shortRule { 1, 0, 0, 0, 1, 2, 1, 0, 0 };

    juce::String format (const DigitRule& rule, bool useKilo, bool useMilli,
                         const juce::String& plusText, const juce::String& minusText, float value)
    {
        const auto& sign = value < 0.0f ? minusText : plusText;
        const float v = std::abs (value);

        // Zero is settled before the milli branch, which would otherwise show it as "0.00 m". It
        // takes plusText, negative zero included.
        if (value == 0.0f)
            return sign + "0.0";

        if (useMilli && v < 1.0f)
        {
            const int decimals = v < 0.01f ? rule.milliBelowHundredth
                               : v < 0.1f  ? rule.milliBelowTenth
                                           : rule.milliRest;
            return sign + formatDigits (static_cast<double> (v * 1000.0f), decimals) + " m";
        }

        if (useKilo && v >= 1000.0f)
        {
            const int decimals = v >= 10000.0f ? rule.kiloFromTenThousand : rule.kiloRest;
            return sign + formatDigits (static_cast<double> (v / 1000.0f), decimals) + " k";
        }

        // Also reached by small or large values whose prefix is switched off: 0.25 without milli
        // becomes "0.250".
        const int decimals = v < 1.0f   ? rule.plainBelowOne
                           : v < 10.0f  ? rule.plainBelowTen
                           : v < 100.0f ? rule.plainBelowHundred
                                        : rule.plainRest;
        return sign + formatDigits (static_cast<double> (v), decimals);
    }
} // namespace

juce::String formatWithSiPrefix (bool useKilo, bool useMilli,
                                 const juce::String& plusText, const juce::String& minusText, float value)
{
    return format (normalRule, useKilo, useMilli, plusText, minusText, value);
}

juce::String formatWithSiPrefixShort (bool useKilo, bool useMilli,
                                      const juce::String& plusText, const juce::String& minusText, float value)
{
    return format (shortRule, useKilo, useMilli, plusText, minusText, value);
}

} // namespace zt
