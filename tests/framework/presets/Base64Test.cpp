/*
 * Tests two text formats: Base64 in both directions, and lists of items joined by a delimiter. The
 * Base64 cases go from fixed vectors through pseudo-random blocks to input that is tolerated or
 * refused.
 */
#include "framework/presets/Base64.h"
#include "framework/presets/DelimitedText.h"

#include <gtest/gtest.h>

namespace
{

juce::MemoryBlock bytesOf (const char* text)
{
    // strlen leaves out the terminating zero, so "" becomes an empty block.
    return juce::MemoryBlock (text, strlen (text));
}

TEST (Base64, EncodesAndDecodesTheRfc4648Vectors)
{
    const std::pair<const char*, const char*> vectors[] =
    {
        { "", "" }, { "f", "Zg==" }, { "fo", "Zm8=" }, { "foo", "Zm9v" },
        { "foob", "Zm9vYg==" }, { "fooba", "Zm9vYmE=" }, { "foobar", "Zm9vYmFy" },
    };

    for (const auto& [plain, encoded] : vectors)
    {
        SCOPED_TRACE (plain);
        EXPECT_EQ (zt::Base64::encode (bytesOf (plain)), encoded);

        juce::MemoryBlock decoded;
        ASSERT_TRUE (zt::Base64::decode (encoded, decoded));
        EXPECT_EQ (decoded, bytesOf (plain));
    }
}

TEST (Base64, RoundTripsEveryByteValueAndLength)
{
    // The fixed seed repeats the same blocks on every run, so a failure can be reproduced.
    juce::Random random (42);

    // The longest block, 69 bytes, encodes to 92 characters, past the 76 at which MIME encoders
    // break lines; hence the check for line breaks.
    for (size_t length = 0; length < 70; ++length)
    {
        juce::MemoryBlock block (length);

        for (size_t i = 0; i < length; ++i)
            block[i] = static_cast<char> (random.nextInt (256));

        const auto text = zt::Base64::encode (block);
        EXPECT_EQ (text.length() % 4, 0);
        EXPECT_FALSE (text.containsAnyOf ("\r\n"));

        auto decoded = zt::Base64::decodeToMemoryBlock (text);
        ASSERT_NE (decoded, nullptr);
        EXPECT_EQ (*decoded, block);
    }
}

TEST (Base64, ReadsUpToTheFirstPaddingAndAcceptsMissingPadding)
{
    // Two characters carry 12 bits, one byte and four spare bits, so "Zg" is complete without
    // padding. Nothing after the first = is examined.
    const std::pair<const char*, const char*> cases[] =
    {
        { "Zg", "f" }, { "Zm8", "fo" }, { "Zg==trailing", "f" }, { "=", "" },
    };

    for (const auto& [text, plain] : cases)
    {
        SCOPED_TRACE (text);
        juce::MemoryBlock decoded;
        ASSERT_TRUE (zt::Base64::decode (text, decoded));
        EXPECT_EQ (decoded, bytesOf (plain));
    }
}

TEST (Base64, RefusesTextOutsideTheAlphabetOrWithALoneFinalCharacter)
{
    // Lengths 1 and 5 leave a lone last character, whose six bits cannot fill a byte.
    for (const char* text : { "Zm9v!", "Zm 9v", "Zm9v\nYmFy", "Zm-_", "Z", "Zm9vY", "Zm9v\xc3\xa9" })
    {
        SCOPED_TRACE (text);
        // Starts with old bytes to show that a failed decode empties the block.
        juce::MemoryBlock decoded ("old", 3);
        EXPECT_FALSE (zt::Base64::decode (juce::String::fromUTF8 (text), decoded));
        EXPECT_TRUE (decoded.isEmpty());
        EXPECT_EQ (zt::Base64::decodeToMemoryBlock (juce::String::fromUTF8 (text)), nullptr);
    }
}

TEST (DelimitedText, SplitsKeepingEmptyItemsAndJoinsBack)
{
    const zt::DelimitedText none ("", ';');
    EXPECT_EQ (none.size(), 0);
    EXPECT_EQ (none.toString(), "");

    // Three delimiters make four items; the last is empty because the text ends in one.
    const zt::DelimitedText text ("pm_pm;;3;", ';');
    ASSERT_EQ (text.size(), 4);
    EXPECT_EQ (text.get (0), "pm_pm");
    EXPECT_EQ (text.get (1), "");
    EXPECT_EQ (text.get (2), "3");
    EXPECT_EQ (text.get (3), "");
    EXPECT_EQ (text.get (4), "");
    EXPECT_EQ (text.get (-1), "");
    EXPECT_EQ (text.toString(), "pm_pm;;3;");
}

TEST (DelimitedText, BuildsMessagesItemByItem)
{
    zt::DelimitedText message (';');
    message.add ("pm_do");
    EXPECT_EQ (message.toString(), "pm_do");

    message.addInt (0);
    message.addInt (-3);
    EXPECT_EQ (message.toString(), "pm_do;0;-3");
}

} // namespace
