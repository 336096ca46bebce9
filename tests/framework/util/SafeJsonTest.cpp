// JSON from outside: only texts within the nesting limit reach the recursive parser.
#include "framework/util/SafeJson.h"

#include <gtest/gtest.h>

// Checks the two JSON entry points: isJsonWithin, which measures nesting on the text alone, and
// parseJsonSafely, which parses only what passes that measure. The tables put texts on both sides
// of the default limit of 256 levels and hide brackets where they must not count.
TEST (SafeJson, NestingIsCountedAsTheParserReadsIt)
{
    // Balanced arrays of an exact depth: 3 gives "[[[]]]".
    const auto arrays = [] (int depth) { return juce::String::repeatedString ("[", depth) + juce::String::repeatedString ("]", depth); };
    // Some rows catch a specific miscount. 200 repeats of an object holding an array open 400
    // levels, though neither kind alone exceeds 256. 300 closing brackets up front must not earn
    // credit for the 300 levels that follow.
    const struct
    {
        const char* name;
        juce::String text;
        bool within;
    } cases[] {
        { "a number", "150", true },
        { "an object", "{\"path\": \"/tmp\", \"list\": [1, [2, {\"a\": 3}]]}", true },
        { "nested as deep as allowed", arrays (256), true },
        { "one level deeper", arrays (257), false },
        { "100000 levels, never closed", juce::String::repeatedString ("[", 100000), false },
        { "objects and arrays together", juce::String::repeatedString ("{\"a\": [", 200), false },
        { "brackets inside a string", "\"" + juce::String::repeatedString ("[", 1000) + "\"", true },
        { "brackets inside a single-quoted string", "'" + juce::String::repeatedString ("{", 1000) + "'", true },
        { "an escaped quote does not end the string", "[\"\\\"" + juce::String::repeatedString ("[", 300) + "\"]", true },
        { "a string ended by its own quote only", "[\"'\", " + arrays (300) + "]", false },
        { "strings between the levels", juce::String::repeatedString ("[\"]\",", 300), false },
        { "closing brackets first", juce::String::repeatedString ("]", 300) + arrays (300), false },
        { "empty", "", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (zt::isJsonWithin (c.text), c.within) << c.name;

    EXPECT_TRUE (zt::isJsonWithin (arrays (3), 3));
    EXPECT_FALSE (zt::isJsonWithin (arrays (4), 3));
}

TEST (SafeJson, OnlyTextsWithinTheLimitAreParsed)
{
    const auto parsed = zt::parseJsonSafely ("{\"new\": true, \"list\": [1, 2]}");
    ASSERT_TRUE (parsed.isObject());
    EXPECT_TRUE ((bool) parsed["new"]);
    EXPECT_EQ (parsed["list"].size(), 2);

    EXPECT_TRUE (zt::parseJsonSafely ("\"text\"").isString());
    // A void result stands for refused text as well as for text that does not parse.
    EXPECT_TRUE (zt::parseJsonSafely (juce::String::repeatedString ("[", 100000)).isVoid());
    EXPECT_TRUE (zt::parseJsonSafely ("not json").isVoid());
}
