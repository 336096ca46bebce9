#pragma once

#include "framework/params/FloatParameter.h"

namespace zt
{

/** A continuous parameter whose range and curve come from the engine's
    descriptor table, chosen by the owning effect's type and the engine index.
*/
class EngineContinuousParameter : public FloatParameter
{
public:
    static constexpr int kind = 2;

    EngineContinuousParameter (int tag, const juce::String& id, const juce::String& name, int engineIndex,
                               const juce::String& unit, const juce::String& description, float defaultPlainValue);

    static std::unique_ptr<EngineContinuousParameter> create (int tag, const juce::String& id, const juce::String& name,
                                                              int engineIndex, const juce::String& unit,
                                                              const juce::String& description, float defaultPlainValue);

    std::unique_ptr<Parameter> clone() const override;
    int getKind() const override { return kind; }
    bool hasNormalisedValue() const override { return true; }

    /** Takes the normalised value within 0 to 1 and the plain value from the engine curve. */
    bool setNormalised (float value) override;

    /** Takes the plain value clamped into the engine's range, so plain and
        normalised values always agree. */
    bool setPlain (float value) override;

    float getNormalised() const override { return normalisedValue; }
    float getDefaultNormalised() const override { return defaultNormalisedValue; }

    void initialise() override;

private:
    int getEffectType() const;
    bool replaceNormalised (float newNormalised);

    float defaultNormalisedValue = -1.0f;
    float normalisedValue = -1.0f;
};

} // namespace zt
