/*
 * Builds and copies a discrete parameter that also carries an engine index. Option handling is
 * left to DiscreteParameter, and no descriptor row is consulted here, unlike in
 * EngineContinuousParameter.
 */
#include "framework/params/EngineDiscreteParameter.h"

namespace zt
{

// The base class takes the description first, then the options and the initial index, so the
// arguments are reordered here.
EngineDiscreteParameter::EngineDiscreteParameter (int parameterTag, const juce::String& parameterId,
                                                  const juce::String& parameterName, int parameterEngineIndex,
                                                  int initialIndex, const juce::StringArray& optionTexts,
                                                  const juce::String& parameterDescription)
    : DiscreteParameter (parameterTag, parameterId, parameterName, parameterDescription, optionTexts, initialIndex)
{
    // Parameter starts with an engine index of -1, so the real one has to be set here.
    setEngineIndex (parameterEngineIndex);
}

std::unique_ptr<EngineDiscreteParameter> EngineDiscreteParameter::create (int parameterTag, const juce::String& parameterId,
                                                                          const juce::String& parameterName,
                                                                          int parameterEngineIndex, int initialIndex,
                                                                          const juce::StringArray& optionTexts,
                                                                          const juce::String& parameterDescription)
{
    return std::make_unique<EngineDiscreteParameter> (parameterTag, parameterId, parameterName, parameterEngineIndex,
                                                      initialIndex, optionTexts, parameterDescription);
}

// The copy constructor of Parameter carries the engine index over but leaves the owner null, so
// the clone belongs to no effect yet.
std::unique_ptr<Parameter> EngineDiscreteParameter::clone() const
{
    return std::make_unique<EngineDiscreteParameter> (*this);
}

} // namespace zt
