/*
 * Splits text into tokens through JUCE's tokeniser, with white space and double quotes as the
 * ready-made choice.
 */
#include "framework/util/Tokens.h"

namespace zt
{

juce::StringArray splitTokens (const juce::String& text)
{
    return splitTokensAt (text, " \n\r\t", "\"");
}

juce::StringArray splitTokensAt (const juce::String& text, const juce::String& breakCharacters,
                                 const juce::String& quoteCharacters)
{
    juce::StringArray tokens;
    // JUCE leaves the quote characters in the tokens.
    tokens.addTokens (text, breakCharacters, quoteCharacters);
    return tokens;
}

} // namespace zt
