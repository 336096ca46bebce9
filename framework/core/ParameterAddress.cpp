/*
 * Compares parameter addresses by effect index and id together; an address built from an id alone
 * keeps index 0.
 */
#include "framework/core/ParameterAddress.h"

namespace zt
{
ParameterAddress::ParameterAddress (const juce::String& id)
    : parameterId (id)
{
}

ParameterAddress::ParameterAddress (int index, const juce::String& id)
    : effectIndex (index), parameterId (id)
{
}

bool ParameterAddress::operator== (const ParameterAddress& other) const noexcept
{
    return effectIndex == other.effectIndex && parameterId == other.parameterId;
}

bool ParameterAddress::operator!= (const ParameterAddress& other) const noexcept
{
    return ! operator== (other);
}

bool ParameterAddress::operator< (const ParameterAddress& other) const noexcept
{
    // The index decides first and the id breaks ties, so (0, "z") sorts before (1, "a"),
    // consistent with equality.
    if (effectIndex != other.effectIndex)
        return effectIndex < other.effectIndex;

    return parameterId < other.parameterId;
}
} // namespace zt
