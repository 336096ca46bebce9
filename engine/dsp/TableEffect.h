#pragma once

#include "engine/dsp/TEffect.h"

/** An effect whose parameters are the rows of one static descriptor table:
    getInfo reports the table, and both setters convert along its rows and
    leave only the applying of a clamped value to the effect.
*/
class TableEffect : public TEffect
{
public:
    TableEffect (const ParameterDescriptor* table, int rowCount) noexcept;

    int getInfo (EffectInfo& info) override;
    float setParameterNormalised (int index, bool convertOnly, float normalised) override;
    float setParameter (int index, bool dontApply, float value) override;

protected:
    /** A value already clamped into row index's range; n is its normalised form. */
    virtual void applyParameter (int index, float value, float n) = 0;

    /** numOutputs falls back to numInputs when not positive. */
    void storeLayout (int newNumInputs, int newNumOutputs) noexcept;

private:
    const ParameterDescriptor* descriptors;
    int numRows;
};

/** The linear gain of a level in dB. */
float decibelsToGain (float dB) noexcept;

