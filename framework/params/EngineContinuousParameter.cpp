/*
 * Keeps the plain and normalised forms of a value in step through one row of the engine's
 * descriptor table, found by the owner's effect type and the engine index. Both setters convert
 * one form into the other, then pass the normalised result to replaceNormalised, which decides
 * whether a change is reported. The row depends on the owner, so the normalised default is worked
 * out in initialise and not in the constructor.
 */
#include "framework/params/EngineContinuousParameter.h"

#include "framework/params/Effect.h"
#include "framework/params/EngineConversions.h"

#include <cmath>

namespace zt
{

namespace
{
    // Without an owner there is no descriptor table to convert through.
    constexpr int noEffectType = -1;
}

// FloatParameter takes the description before the unit, the reverse of this signature; both are
// strings, so a swap would still compile.
EngineContinuousParameter::EngineContinuousParameter (int parameterTag, const juce::String& parameterId,
                                                      const juce::String& parameterName, int parameterEngineIndex,
                                                      const juce::String& unitText,
                                                      const juce::String& parameterDescription, float defaultValue)
    : FloatParameter (parameterTag, parameterId, parameterName, parameterDescription, unitText, defaultValue)
{
    setEngineIndex (parameterEngineIndex);
}

std::unique_ptr<EngineContinuousParameter> EngineContinuousParameter::create (int parameterTag, const juce::String& parameterId,
                                                                              const juce::String& parameterName,
                                                                              int parameterEngineIndex,
                                                                              const juce::String& unitText,
                                                                              const juce::String& parameterDescription,
                                                                              float defaultValue)
{
    return std::make_unique<EngineContinuousParameter> (parameterTag, parameterId, parameterName, parameterEngineIndex,
                                                        unitText, parameterDescription, defaultValue);
}

// The copy keeps both value forms but has no owner, so it has no effect type to convert by until
// an effect takes it.
std::unique_ptr<Parameter> EngineContinuousParameter::clone() const
{
    return std::make_unique<EngineContinuousParameter> (*this);
}

int EngineContinuousParameter::getEffectType() const
{
    return getOwner() != nullptr ? getOwner()->getEffectType() : noEffectType;
}

void EngineContinuousParameter::initialise()
{
    defaultNormalisedValue = engineValueToNormalised (getEffectType(), getEngineIndex(), getDefaultPlain());

    // A negative value means none was set yet: a clone that carries 0.3 keeps it, a fresh
    // parameter takes the default.
    if (normalisedValue < 0.0f)
        normalisedValue = defaultNormalisedValue;
}

bool EngineContinuousParameter::replaceNormalised (float newNormalised)
{
    const auto old = normalisedValue;
    normalisedValue = newNormalised;
    // The new value is stored even when the answer is false: a step from 0.5 to 0.5000005 is kept
    // but not reported.
    return std::abs (static_cast<double> (old) - static_cast<double> (newNormalised)) > 1.0e-6;
}

bool EngineContinuousParameter::setNormalised (float value)
{
    // Hosts may send anything; a normalised value is 0 to 1 by definition.
    if (std::isnan (value))
        return false;

    const auto normalised = juce::jlimit (0.0f, 1.0f, value);
    plainValue = engineNormalisedToValue (getEffectType(), getEngineIndex(), normalised);
    return replaceNormalised (normalised);
}

bool EngineContinuousParameter::setPlain (float value)
{
    auto clamped = value;
    // The call clamps its argument in place, so plainValue must be taken from it afterwards.
    const auto normalised = engineClampAndNormalise (getEffectType(), getEngineIndex(), clamped);
    plainValue = clamped;
    return replaceNormalised (normalised);
}

} // namespace zt
