/*
 * Converts bytes to Base64 text and back. Encoding takes three bytes at a time and writes four
 * characters of six bits each; decoding collects six bits per character and writes a byte whenever
 * eight are there. A failed decode leaves the result empty, because it is cleared first and filled
 * only at the very end.
 */
#include "framework/presets/Base64.h"

namespace zt
{

namespace
{
    constexpr const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

    // Gives the position of c in the alphabet, or -1 for any other character; the ranges must stay
    // in the same order as the alphabet string.
    int valueOf (juce::juce_wchar c) noexcept
    {
        if (c >= 'A' && c <= 'Z')  return static_cast<int> (c - 'A');
        if (c >= 'a' && c <= 'z')  return static_cast<int> (c - 'a') + 26;
        if (c >= '0' && c <= '9')  return static_cast<int> (c - '0') + 52;
        if (c == '+')              return 62;
        if (c == '/')              return 63;
        return -1;
    }
}

juce::String Base64::encode (const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    // Room for four characters per started group of three, plus one: 5 bytes reserve 2 * 4 + 1 =
    // 9.
    juce::MemoryOutputStream out ((numBytes + 2) / 3 * 4 + 1);

    for (size_t i = 0; i < numBytes; i += 3)
    {
        const auto remaining = numBytes - i;
        const auto b0 = static_cast<juce::uint32> (bytes[i]);
        // Missing bytes count as zero, and their characters are written as "=" below: the single
        // byte 0x4D becomes "TQ==".
        const auto b1 = remaining > 1 ? static_cast<juce::uint32> (bytes[i + 1]) : 0u;
        const auto b2 = remaining > 2 ? static_cast<juce::uint32> (bytes[i + 2]) : 0u;
        const auto triple = (b0 << 16) | (b1 << 8) | b2;

        out.writeByte (alphabet[(triple >> 18) & 63]);
        out.writeByte (alphabet[(triple >> 12) & 63]);
        out.writeByte (remaining > 1 ? alphabet[(triple >> 6) & 63] : '=');
        out.writeByte (remaining > 2 ? alphabet[triple & 63] : '=');
    }

    return out.toString();
}

juce::String Base64::encode (const juce::MemoryBlock& block)
{
    return encode (block.getData(), block.getSize());
}

bool Base64::decode (const juce::String& text, juce::MemoryBlock& result)
{
    result.reset();

    auto end = text.indexOfChar ('=');

    if (end < 0)
        end = text.length();

    // A lone character in the last group carries fewer than eight bits.
    if (end % 4 == 1)
        return false;

    // Enough for a partial last group: 7 characters reserve 1 * 3 + 2 = 5 bytes, exactly what they
    // decode to.
    juce::MemoryOutputStream out (static_cast<size_t> (end) / 4 * 3 + 2);
    auto chars = text.getCharPointer();
    juce::uint32 accumulator = 0;
    int bits = 0;

    for (int i = 0; i < end; ++i)
    {
        const auto value = valueOf (chars.getAndAdvance());

        if (value < 0)
            return false;

        accumulator = (accumulator << 6) | static_cast<juce::uint32> (value);
        bits += 6;

        if (bits >= 8)
        {
            // At most 12 bits are pending here. In "TQ", 19 and 16 make 1232, and shifting out the
            // 4 spare bits gives 77, or 0x4D.
            bits -= 8;
            out.writeByte (static_cast<char> ((accumulator >> bits) & 0xff));
        }
    }

    result = out.getMemoryBlock();
    return true;
}

std::unique_ptr<juce::MemoryBlock> Base64::decodeToMemoryBlock (const juce::String& text)
{
    auto block = std::make_unique<juce::MemoryBlock>();

    if (! decode (text, *block))
        return nullptr;

    return block;
}

} // namespace zt
