/*
 * Converts between plain and normalised values by looking up a descriptor row and handing it to
 * the engine's own conversion functions. Each conversion goes through findRow, and a failed lookup
 * yields noEngineConversion instead of a value.
 */
#include "framework/params/EngineConversions.h"

#include "engine/dsp/ParameterDescriptor.h"

namespace zt
{

namespace
{
    // A row past the end of the table would be read out of bounds.
    const ParameterDescriptor* findRow (int effectType, int engineIndex)
    {
        const auto* table = getParameterDescriptors (effectType);

        // The count is only asked for once a table is known to exist; with 5 rows, indices 0 to 4
        // pass.
        if (table == nullptr || engineIndex < 0 || engineIndex >= getParameterDescriptorCount (effectType))
            return nullptr;

        return table + engineIndex;
    }
} // namespace

float engineClampAndNormalise (int effectType, int engineIndex, float& plain)
{
    if (const auto* row = findRow (effectType, engineIndex))
        return valueToNormalised (*row, plain);

    return noEngineConversion;
}

float engineValueToNormalised (int effectType, int engineIndex, float plain)
{
    // plain is this function's own copy, so the clamping never reaches the caller's variable.
    return engineClampAndNormalise (effectType, engineIndex, plain);
}

float engineNormalisedToValue (int effectType, int engineIndex, float normalised)
{
    if (const auto* row = findRow (effectType, engineIndex))
        return normalisedToValue (*row, normalised);

    return noEngineConversion;
}

} // namespace zt
