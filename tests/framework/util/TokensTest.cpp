/*
 * Checks that text is cut at break characters, that quoted parts stay whole with their quotes, and
 * that empty input gives no tokens at all.
 */
#include "framework/util/Tokens.h"

#include <gtest/gtest.h>

namespace
{
TEST (Tokens, SplitsAtWhiteSpaceAndKeepsQuotedTextWhole)
{
    EXPECT_EQ (zt::splitTokens ("361 180"), juce::StringArray ("361", "180"));
    // Each break character ends a token, so "\r\n" leaves an empty one between its two characters.
    EXPECT_EQ (zt::splitTokens ("a\tb\r\nc"), juce::StringArray ("a", "b", "", "c"));
    EXPECT_EQ (zt::splitTokens ("one \"two three\""), juce::StringArray ("one", "\"two three\""));
    EXPECT_TRUE (zt::splitTokens ({}).isEmpty());
}

TEST (Tokens, SplitsAtTheGivenBreakCharacters)
{
    EXPECT_EQ (zt::splitTokensAt ("A-TYPE,NOISE STRESSOR", ",", {}), juce::StringArray ("A-TYPE", "NOISE STRESSOR"));
    EXPECT_EQ (zt::splitTokensAt ("a,,b", ",", {}), juce::StringArray ("a", "", "b"));
    // The third argument names the quote characters; the comma between them does not split.
    EXPECT_EQ (zt::splitTokensAt ("'a,b',c", ",", "'"), juce::StringArray ("'a,b'", "c"));
    EXPECT_TRUE (zt::splitTokensAt ({}, ",", {}).isEmpty());
}
} // namespace
