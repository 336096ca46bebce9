// Base64 text of preset contents in preset and bank documents.
#include "framework/presets/Base64.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using qs::fuzz::check;

    // Any bytes encode and decode back unchanged.
    const auto encoded = zt::Base64::encode (data, size);
    juce::MemoryBlock decoded;
    check (zt::Base64::decode (encoded, decoded), "encoded bytes did not decode");
    check (decoded == juce::MemoryBlock (data, size), "encoded bytes decoded to others");

    // Any text decodes to bytes that encode and decode to themselves, or is refused empty.
    juce::MemoryBlock fromText;

    if (zt::Base64::decode (qs::fuzz::textOf (data, size), fromText))
    {
        juce::MemoryBlock again;
        check (zt::Base64::decode (zt::Base64::encode (fromText), again) && again == fromText, "decoded text did not round-trip");
    }
    else
    {
        check (fromText.isEmpty(), "refused text left bytes behind");
    }

    return 0;
}
