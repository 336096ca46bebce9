#pragma once

#include <juce_core/juce_core.h>

namespace zt
{
/** Names one parameter of the current setup: which effect of the setup and
    the parameter's id within it. Products with a single effect use index 0.
*/
class ParameterAddress
{
public:
    ParameterAddress() = default;
    ParameterAddress (const juce::String& parameterId);
    ParameterAddress (int effectIndex, const juce::String& parameterId);

    int getEffectIndex() const noexcept { return effectIndex; }
    const juce::String& getParameterId() const noexcept { return parameterId; }

    bool operator== (const ParameterAddress& other) const noexcept;
    bool operator!= (const ParameterAddress& other) const noexcept;
    bool operator< (const ParameterAddress& other) const noexcept;

private:
    int effectIndex = 0;
    juce::String parameterId;
};
} // namespace zt
