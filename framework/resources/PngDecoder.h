#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zt
{

/** Decodes PNG data from outside the program.

    JUCE's own PNG loader, built against the system's libpng, returns from its
    error handler instead of jumping out of libpng, so the first damaged chunk
    makes libpng jump into a stack frame that no longer exists. libpng's own
    simplified reader keeps every error inside libpng.
*/
class PngDecoder
{
public:
    /** Images wider or taller than this are refused before any pixel is allocated. */
    static constexpr int maximumSide = 8192;

    /** The image, premultiplied ARGB; a null image when the data is not one
        complete, sound PNG or it is too large. */
    static juce::Image decode (const void* data, size_t size);
};

} // namespace zt
