/*
 * Presents one stored bool as normalised, plain, integer and bool values. Every setter reduces its
 * argument to a bool and goes through setBool, so all of them report a change by the same rule.
 */
#pragma once

#include "framework/params/Parameter.h"

namespace zt
{

/** An on/off switch with a text for each state. */
class BoolParameter : public Parameter
{
public:
    // Not virtual, so a subclass with its own kind must override getKind as well.
    static constexpr int kind = 4;

    BoolParameter (int tag, const juce::String& id, const juce::String& name, const juce::String& description,
                   bool defaultOn, const juce::String& offText, const juce::String& onText);

    std::unique_ptr<Parameter> clone() const override;
    int getKind() const override { return kind; }
    bool hasNormalisedValue() const override { return true; }
    bool isDiscrete() const override { return true; }

    bool setBool (bool value) override;
    // The threshold itself counts as on: 0.5 switches on, 0.49 switches off. NaN fails the
    // comparison and gives off.
    bool setNormalised (float value) override { return setBool (value >= 0.5f); }
    bool setPlain (float value) override { return setBool (value >= 0.5f); }
    // Unlike setPlain, any nonzero number is on: -3 is on here but off there.
    bool setInt (int value) override { return setBool (value != 0); }

    bool getBool() const override { return on; }
    float getNormalised() const override { return on ? 1.0f : 0.0f; }
    float getPlain() const override { return on ? 1.0f : 0.0f; }
    int getInt() const override { return on ? 1 : 0; }
    int getNumStates() const override { return 2; }

    bool getDefaultBool() const override { return defaultOn; }
    float getDefaultNormalised() const override { return defaultOn ? 1.0f : 0.0f; }
    float getDefaultPlain() const override { return defaultOn ? 1.0f : 0.0f; }
    int getDefaultInt() const override { return defaultOn ? 1 : 0; }

    void getText (bool withUnit, juce::String& out) const override;
    void getTextForIndex (int index, juce::String& out) const override;

private:
    juce::String offText, onText;
    bool defaultOn = false;
    bool on = false;
};

} // namespace zt
