#pragma once

#include <juce_core/juce_core.h>

namespace zt
{

/** The deepest nesting of arrays and objects an outside JSON text may have.
    Our values are flat; the dependency's JSON parser recurses once per level,
    so a text thousands of levels deep would overflow the stack. */
constexpr int maximumJsonNesting = 256;

/** True when no array or object of the text lies deeper than maximumDepth,
    counted as the parser reads it: brackets inside strings (in double or
    single quotes, with backslash escapes) do not count. */
bool isJsonWithin (const juce::String& text, int maximumDepth = maximumJsonNesting);

/** juce::JSON::fromString for text from outside: a void var unless
    isJsonWithin and the text is one JSON value. Every JSON text goes through
    here: no other code of the program calls the dependency's parser. */
juce::var parseJsonSafely (const juce::String& text);

} // namespace zt
