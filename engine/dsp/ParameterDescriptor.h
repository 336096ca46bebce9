#pragma once

/** One row of an effect's static parameter table: the mapping curve between
    the plain value and the normalised value (0 to 1), the range, and the
    texts shown to the user.
*/
struct ParameterDescriptor
{
    int type;          // mapping curve 0 to 10; any other value maps as 0 (linear)
    float min;
    float max;
    const char* name;
    const char* unit;  // nullptr when the parameter has no unit
};

/** The table of an effect type, or nullptr for a type without one.
    409 is the product's top effect.
*/
const ParameterDescriptor* getParameterDescriptors (int effectType) noexcept;

/** Rows in the table of an effect type (0 when it has none), so callers can
    check an index before they read a row.
*/
int getParameterDescriptorCount (int effectType) noexcept;

/** Plain value for a normalised value along the row's curve. */
float normalisedToValue (const ParameterDescriptor& row, float normalised) noexcept;

/** Clamps value into the row's range in place (the caller goes on with the
    clamped value) and returns its normalised value.
*/
float valueToNormalised (const ParameterDescriptor& row, float& value) noexcept;
