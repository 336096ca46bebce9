#pragma once

#include <juce_core/juce_core.h>

namespace zt::box
{

/** One installed sprite archive as the product expects it: where it lies
    below the box folder ("group/<digest>.box", "/" separated), its size in
    bytes and the MD5 digest of its content in hexadecimal. */
struct ProductAsset
{
    juce::String relativePath;
    juce::int32 size = 0;
    juce::String digest;
};

} // namespace zt::box
