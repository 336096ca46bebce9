#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace zt
{

/** Base64 of RFC 4648: standard alphabet, "=" padding, no line breaks.

    Decoding reads up to the first "=" (or the end) and refuses any other
    character, so text from a file or the clipboard cannot smuggle in bytes
    that were never encoded.
*/
class Base64
{
public:
    static juce::String encode (const void* data, size_t numBytes);
    static juce::String encode (const juce::MemoryBlock& block);

    /** Replaces the block's content with the decoded bytes; false (and the
        block emptied) for text that is not Base64.
    */
    static bool decode (const juce::String& text, juce::MemoryBlock& result);

    /** A new block with the decoded bytes, or null for text that is not Base64. */
    static std::unique_ptr<juce::MemoryBlock> decodeToMemoryBlock (const juce::String& text);

private:
    Base64() = delete;
};

} // namespace zt
