/*
 * Holds a plain value and turns it into display text. getText passes the value, the unit and,
 * where there is one, the normalised value to formatValue, which picks the format by exact
 * comparison with the unit string. Some unit strings are format selectors that are never shown
 * themselves, so a new one needs its own branch or it is printed as it stands.
 */
#include "framework/params/FloatParameter.h"

#include "framework/util/ValueText.h"

#include <cstdio>

namespace zt
{

FloatParameter::FloatParameter (int parameterTag, const juce::String& parameterId, const juce::String& parameterName,
                                const juce::String& parameterDescription, const juce::String& unitText,
                                float defaultValue)
    : Parameter (parameterTag, parameterId, parameterName, parameterDescription),
      unit (unitText),
      defaultPlainValue (defaultValue),
      plainValue (defaultValue)
{
}

std::unique_ptr<Parameter> FloatParameter::clone() const
{
    return std::make_unique<FloatParameter> (*this);
}

bool FloatParameter::setPlain (float value)
{
    // The comparison is exact, so even the smallest difference counts as a change.
    if (plainValue == value)
        return false;

    plainValue = value;
    return true;
}

void FloatParameter::getText (bool withUnit, juce::String& out) const
{
    // The -1 matches neither 0 nor 1, so a parameter without a normalised value never shows the
    // filter shape names.
    out = formatValue (unit, withUnit, getPlain(), hasNormalisedValue() ? getNormalised() : -1.0f);
}

namespace
{
    juce::String si (float value, bool useKilo = false, bool useMilli = false)
    {
        return formatWithSiPrefix (useKilo, useMilli, {}, "-", value);
    }

    juce::String fixed (float value, int decimals)
    {
        return formatFixed (static_cast<double> (value), decimals);
    }

    // A space goes in only after a digit: "440" becomes "440 Hz", while a text ending in a prefix
    // letter, such as "1.2k", becomes "1.2kHz".
    juce::String appendUnit (const juce::String& text, const juce::String& unit)
    {
        const bool endsWithDigit = text.isNotEmpty() && juce::CharacterFunctions::isDigit (text.getLastCharacter());
        return (endsWithDigit ? text + " " : text) + unit;
    }

    // Rounds to whole percent with a forced sign, so 12.4 gives "+12 %". The largest float needs
    // 39 digits, which the buffer holds with room to spare.
    juce::String signedPercent (float value)
    {
        char buffer[64];
        std::snprintf (buffer, sizeof (buffer), "%+.0f %%", static_cast<double> (value));
        return buffer;
    }
} // namespace

juce::String FloatParameter::formatValue (const juce::String& unit, bool withUnit, float v, float g)
{
    if (unit == "Hz" || unit == "s")
    {
        // Kilo is allowed for Hz and milli for seconds, but only when the unit is shown.
        const auto text = si (v, unit == "Hz" && withUnit, unit == "s" && withUnit);
        return withUnit ? appendUnit (text, unit) : text;
    }

    // The Q units compare the normalised value exactly: only the very ends of the range are named,
    // and everything between shows v with two decimals.
    if (unit == "Qs")
        return g == 0.0f ? juce::String ("Shelf") : fixed (v, 2);

    if (unit == "Qxl")
        return g == 0.0f ? juce::String ("L-Shelf") : g == 1.0f ? juce::String ("HPF") : fixed (v, 2);

    if (unit == "Qxh")
        return g == 0.0f ? juce::String ("H-Shelf") : g == 1.0f ? juce::String ("LPF") : fixed (v, 2);

    if (unit == "dB" || unit == "dB-off" || unit == "dB-2digit" || unit == "dB-3digit")
    {
        if (v <= -1000.0f)
            return unit == "dB-off" ? "Off" : "-oo";

        // The unit string only selects the precision here, so the suffix is written out as "dB"
        // and not taken from unit.
        const auto text = unit == "dB-3digit" ? si (v)
                        : unit == "dB-2digit" ? formatWithSiPrefixShort (false, false, {}, "-", v)
                                              : fixed (v, 1);
        return withUnit ? text + " dB" : text;
    }

    if (unit == "dB-clip")
    {
        if (v > 0.0f)
            return "Off";

        return withUnit ? fixed (v, 1) + " dB" : fixed (v, 1);
    }

    // Only an exact zero is "Original"; 0.4 still shows as "+0 %".
    if (unit == "+%")
        return v == 0.0f ? juce::String ("Original") : signedPercent (v);

    if (unit == "%LR")
    {
        const auto magnitude = si (std::abs (v));

        if (! withUnit)
            return magnitude;

        // The side letter replaces the sign, which is why the magnitude was formatted from the
        // absolute value.
        return v < 0.0f ? "L " + magnitude : v > 0.0f ? "R " + magnitude : juce::String ("0");
    }

    if (unit == "slks-ratio")
        return v > 10.0f ? juce::String ("Limit") : fixed (v, 1) + ":1";

    if (unit == "dbx160-ratio")
    {
        if (v < 20.0f)
            return fixed (v, 1) + ":1";

        // This band also keeps 20 itself away from the division below, where it would give a zero
        // divisor.
        if (v < 21.0f)
            return "Limit";

        // Settings past the limit show as negative ratios.
        const double ratio = 1.0 / ((static_cast<double> (v) - 20.0) * -0.03);
        // For example, 21 gives 1 / -0.03, shown as "-33.3:1", and 30 gives 1 / -0.3, shown as
        // "-3.3:1".
        return formatFixed (ratio, 1) + ":1";
    }

    if (unit == "volts")
        return withUnit ? fixed (v, 1) + " V" : fixed (v, 1);

    // Any other unit lands here. An empty one is not appended, since appendUnit would leave a
    // trailing space after a digit.
    const auto text = si (v);
    return withUnit && unit.isNotEmpty() ? appendUnit (text, unit) : text;
}

} // namespace zt
