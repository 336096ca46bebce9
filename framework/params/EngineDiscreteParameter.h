/*
 * Declares a discrete parameter that is told apart from other parameters by its kind number and
 * tied to the engine by an index.
 */
#pragma once

#include "framework/params/DiscreteParameter.h"

namespace zt
{

/** A choice that the setup pushes into the engine. */
class EngineDiscreteParameter : public DiscreteParameter
{
public:
    static constexpr int kind = 7;

    EngineDiscreteParameter (int tag, const juce::String& id, const juce::String& name, int engineIndex,
                             int defaultIndex, const juce::StringArray& options, const juce::String& description);

    static std::unique_ptr<EngineDiscreteParameter> create (int tag, const juce::String& id, const juce::String& name,
                                                            int engineIndex, int defaultIndex,
                                                            const juce::StringArray& options,
                                                            const juce::String& description);

    std::unique_ptr<Parameter> clone() const override;
    // Redeclaring kind only hides the inherited constant; this override is what makes a call
    // through a Parameter pointer answer 7.
    int getKind() const override { return kind; }
};

} // namespace zt
