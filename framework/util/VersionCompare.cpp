/*
 * Orders two version strings by their numeric parts. Each string is cut at its first dash and
 * split at the dots, and the first pair of parts with different values decides.
 */
#include "framework/util/VersionCompare.h"

namespace zt
{

namespace
{
    juce::StringArray versionParts (const juce::String& version)
    {
        const auto dash = version.indexOfChar ('-');
        const auto numbers = dash >= 0 ? version.substring (0, dash) : version;

        juce::StringArray parts;
        parts.addTokens (numbers, ".", "");
        return parts;
    }

    // The leading digits only; saturates instead of overflowing on absurd parts.
    juce::int64 partValue (const juce::StringArray& parts, int index)
    {
        constexpr juce::int64 limit = 1000000000000LL;
        juce::int64 value = 0;

        // An index past the end yields an empty string in JUCE, so the shorter version is padded
        // with zeros.
        for (auto c : parts[index])
        {
            if (! juce::CharacterFunctions::isDigit (c))
                break;

            // Clamping after every digit keeps the next multiplication far inside 64 bits. Parts
            // at or above the limit compare as equal.
            value = juce::jmin (limit, value * 10 + (c - '0'));
        }

        return value;
    }
} // namespace

int compareVersionStrings (const juce::String& a, const juce::String& b)
{
    const auto partsA = versionParts (a);
    const auto partsB = versionParts (b);
    const auto count = juce::jmax (partsA.size(), partsB.size());

    for (int i = 0; i < count; ++i)
    {
        const auto valueA = partValue (partsA, i);
        const auto valueB = partValue (partsB, i);

        if (valueA != valueB)
            return valueA < valueB ? -1 : 1;
    }

    return 0;
}

} // namespace zt
