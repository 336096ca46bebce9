#pragma once

namespace zt
{

/** The value every engine conversion answers when the effect type has no
    descriptor table or the table has no such row. */
constexpr float noEngineConversion = -1000.0f;

/** The normalised value of a plain value along the engine's descriptor row;
    the row clamps a copy, the argument is unchanged. */
float engineValueToNormalised (int effectType, int engineIndex, float plain);

/** The plain value of a normalised value along the engine's descriptor row. */
float engineNormalisedToValue (int effectType, int engineIndex, float normalised);

/** Like engineValueToNormalised, but clamps plain into the row's range in place
    so a caller can store a plain value that agrees with the normalised one.
    Leaves plain unchanged when there is no row. */
float engineClampAndNormalise (int effectType, int engineIndex, float& plain);

} // namespace zt
