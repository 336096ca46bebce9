#pragma once

// Saved states as the tests spoil and read them: the base-64 text of
// "filterState" and the parameter elements of a state document.
#include <juce_audio_processors/juce_audio_processors.h>

namespace qs::test
{
/** The state document in the form "filterState" stores it. */
inline juce::String encodeState (const juce::XmlElement& state)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    return block.toBase64Encoding();
}

/** The element of the parameter with this id, or null. */
inline juce::XmlElement* findParameter (juce::XmlElement& state, const juce::String& id)
{
    if (auto* effect = state.getChildByName ("effect"))
        if (auto* parameters = effect->getChildByName ("parameters"))
            return parameters->getChildByAttribute ("name", id);

    return nullptr;
}
} // namespace qs::test
