#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zt
{

/** A juce::CustomTypeface as its writeToStream stores it (GZIP-compressed),
    read from data the program did not make itself.

    CustomTypeface trusts the glyph and kerning counts it reads: a damaged
    count makes it loop for ever. The stream is therefore read once without
    building anything, and a typeface is made only from a stream whose every
    glyph and kerning pair lies inside the data.
*/
class SerialisedTypeface
{
public:
    /** True when the stored bytes decompress to a complete typeface stream. */
    static bool isReadable (const juce::MemoryBlock& stored);

    /** The typeface of the stored bytes; null when they are not readable. */
    static juce::Typeface::Ptr load (const juce::MemoryBlock& stored);
};

} // namespace zt
