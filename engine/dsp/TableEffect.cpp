/*
 * Implements parameter access once for effects described by a static table. A normalised value is
 * converted to its plain form and passed through setParameter, so both setters end in the derived
 * effect's applyParameter. The table is kept by pointer and must outlive the effect.
 */
#include "engine/dsp/TableEffect.h"

#include <cmath>

TableEffect::TableEffect (const ParameterDescriptor* table, int rowCount) noexcept
    : descriptors (table), numRows (rowCount)
{
}

int TableEffect::getInfo (EffectInfo& info)
{
    info.descriptors = descriptors;
    info.parameterCount = numRows;
    info.reservedKind = 6;
    info.reservedFlag = false;
    info.latency = 0;
    return numRows;
}

float TableEffect::setParameterNormalised (int index, bool convertOnly, float normalised)
{
    if (index < 0 || index >= numRows)
        return -1.0f;

    const float value = normalisedToValue (descriptors[index], normalised);

    // Goes through the virtual setter, so an override of setParameter sees normalised changes too.
    if (! convertOnly)
        setParameter (index, false, value);

    return value;
}

float TableEffect::setParameter (int index, bool dontApply, float value)
{
    if (index < 0 || index >= numRows)
        return -1.0f;

    const float n = valueToNormalised (descriptors[index], value);

    if (! dontApply)
        applyParameter (index, value, n);

    return n;
}

void TableEffect::storeLayout (int newNumInputs, int newNumOutputs) noexcept
{
    numInputs = newNumInputs;
    // A layout of 2 inputs and 0 outputs is stored as 2 and 2.
    numOutputs = newNumOutputs > 0 ? newNumOutputs : newNumInputs;
}

float decibelsToGain (float dB) noexcept
{
    // 20 dB gives 10, 0 dB gives 1 and -20 dB gives 0.1.
    return std::pow (10.0f, dB / 20.0f);
}
