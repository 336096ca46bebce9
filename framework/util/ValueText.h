#pragma once

#include <juce_core/juce_core.h>

namespace zt
{

/** Value text with three significant digits and an optional "k" or "m" prefix,
    as parameter displays show it: "0.0", "5.00 m", "1.50 k", "250".
    The sign text is minusText for negative values and plusText otherwise.
*/
juce::String formatWithSiPrefix (bool useKilo, bool useMilli,
                                 const juce::String& plusText, const juce::String& minusText,
                                 float value);

/** The same with one digit less: "5.0 m", "1.5 k", "50". */
juce::String formatWithSiPrefixShort (bool useKilo, bool useMilli,
                                      const juce::String& plusText, const juce::String& minusText,
                                      float value);

/** The value in fixed notation with the given number of decimals (at least 1),
    trailing zeros kept. */
juce::String formatFixed (double value, int numDecimals);

/** The value rounded to the nearest integer, ties to even ("2.5" gives "2").
    Values too large for an integer keep juce::String's own digits. */
juce::String formatRounded (double value);

} // namespace zt
