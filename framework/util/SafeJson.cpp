/*
 * Counts bracket nesting in one pass without recursion, so a text nested too deeply is turned away
 * before the recursive parser sees it.
 */
#include "framework/util/SafeJson.h"

namespace zt
{

bool isJsonWithin (const juce::String& text, int maximumDepth)
{
    int depth = 0;

    for (auto c = text.getCharPointer(); ! c.isEmpty(); ++c)
    {
        const auto character = *c;

        if (character == '"' || character == '\'')
        {
            // A string ends at its own quote; the parser stops at the end of the text.
            for (++c; ! c.isEmpty() && *c != character; ++c)
                if (*c == '\\' && (++c).isEmpty())
                    return true;

            // An unterminated string takes in the rest of the text, so no further bracket can
            // open.
            if (c.isEmpty())
                return true;
        }
        else if (character == '[' || character == '{')
        {
            if (++depth > maximumDepth)
                return false;
        }
        else if ((character == ']' || character == '}') && depth > 0)
        {
            // Stray closers leave the count at zero; if they lowered it, "]][[[" would reach only
            // 1 instead of 3.
            --depth;
        }
    }

    return true;
}

juce::var parseJsonSafely (const juce::String& text)
{
    if (! isJsonWithin (text))
        return {};

    return juce::JSON::fromString (text);
}

} // namespace zt
