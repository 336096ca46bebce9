#pragma once

#include "framework/params/Parameter.h"

namespace zt
{

/** A continuous value stored in its plain form only, shown by its unit. */
class FloatParameter : public Parameter
{
public:
    static constexpr int kind = 3;

    FloatParameter (int tag, const juce::String& id, const juce::String& name, const juce::String& description,
                    const juce::String& unit, float defaultPlainValue);

    std::unique_ptr<Parameter> clone() const override;
    int getKind() const override { return kind; }

    bool setPlain (float value) override;
    float getPlain() const override { return plainValue; }
    float getDefaultPlain() const override { return defaultPlainValue; }

    void getText (bool withUnit, juce::String& out) const override;
    void getUnit (juce::String& out) const override { out = unit; }

    /** The display text of a continuous value v by its unit; g is the normalised
        value, or -1 for a parameter without one. */
    static juce::String formatValue (const juce::String& unit, bool withUnit, float v, float g);

protected:
    juce::String unit;
    float defaultPlainValue = 0.0f;
    float plainValue = 0.0f;
};

} // namespace zt
