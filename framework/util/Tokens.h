#pragma once

#include <juce_core/juce_core.h>

namespace zt
{

/** Tokens separated by white space (space, line feed, carriage return, tab);
    text between double quotes stays one token. Follows juce::StringArray::addTokens. */
juce::StringArray splitTokens (const juce::String& text);

/** Tokens separated by any of the break characters; text between quote
    characters stays one token. Follows juce::StringArray::addTokens. */
juce::StringArray splitTokensAt (const juce::String& text, const juce::String& breakCharacters,
                                 const juce::String& quoteCharacters);

} // namespace zt
