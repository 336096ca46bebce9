/*
 * Builds a BoolParameter that also carries an engine index. The switch behaviour is all inherited;
 * only construction and cloning are defined here.
 */
#include "framework/params/EngineBoolParameter.h"

namespace zt
{

EngineBoolParameter::EngineBoolParameter (int parameterTag, const juce::String& parameterId,
                                          const juce::String& parameterName, int parameterEngineIndex,
                                          bool isOnByDefault, const juce::String& textWhenOff,
                                          const juce::String& textWhenOn, const juce::String& parameterDescription)
    : BoolParameter (parameterTag, parameterId, parameterName, parameterDescription, isOnByDefault, textWhenOff, textWhenOn)
{
    // The base constructor takes no engine index, so it is set once the base exists.
    setEngineIndex (parameterEngineIndex);
}

// Takes the constructor's argument order, which differs from BoolParameter's: the engine index
// comes fourth and the description last.
std::unique_ptr<EngineBoolParameter> EngineBoolParameter::create (int parameterTag, const juce::String& parameterId,
                                                                  const juce::String& parameterName,
                                                                  int parameterEngineIndex, bool isOnByDefault,
                                                                  const juce::String& textWhenOff,
                                                                  const juce::String& textWhenOn,
                                                                  const juce::String& parameterDescription)
{
    return std::make_unique<EngineBoolParameter> (parameterTag, parameterId, parameterName, parameterEngineIndex,
                                                  isOnByDefault, textWhenOff, textWhenOn, parameterDescription);
}

std::unique_ptr<Parameter> EngineBoolParameter::clone() const
{
    // Names the derived type, so a clone made through a Parameter pointer stays an
    // EngineBoolParameter. The inherited clone would build a plain BoolParameter of kind 4.
    return std::make_unique<EngineBoolParameter> (*this);
}

} // namespace zt
