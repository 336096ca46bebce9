/*
 * Adds an engine index and a kind of its own to the on/off parameter.
 */
#pragma once

#include "framework/params/BoolParameter.h"

namespace zt
{

/** A switch that the setup pushes into the engine. */
class EngineBoolParameter : public BoolParameter
{
public:
    // Hides the base constant, 4. Without the getKind override below, the inherited one would
    // still answer 4.
    static constexpr int kind = 5;

    EngineBoolParameter (int tag, const juce::String& id, const juce::String& name, int engineIndex, bool defaultOn,
                         const juce::String& offText, const juce::String& onText, const juce::String& description);

    // Returns the concrete type, which converts to the std::unique_ptr<Parameter> that
    // Effect::addParameter takes.
    static std::unique_ptr<EngineBoolParameter> create (int tag, const juce::String& id, const juce::String& name,
                                                        int engineIndex, bool defaultOn, const juce::String& offText,
                                                        const juce::String& onText, const juce::String& description);

    std::unique_ptr<Parameter> clone() const override;
    int getKind() const override { return kind; }
};

} // namespace zt
