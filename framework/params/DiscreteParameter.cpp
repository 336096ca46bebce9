/*
 * Maps normalised, plain and integer values to an index into the option texts. Floating-point
 * values are rounded and limited by indexFromReal, and every setter then ends in storeIndex, which
 * reports whether the index changed.
 */
#include "framework/params/DiscreteParameter.h"

#include <cmath>

namespace zt
{

DiscreteParameter::DiscreteParameter (int parameterTag, const juce::String& parameterId, const juce::String& parameterName,
                                      const juce::String& parameterDescription, const juce::StringArray& optionTexts,
                                      int initialIndex)
    : Parameter (parameterTag, parameterId, parameterName, parameterDescription),
      options (optionTexts)
{
    // Needs the options already filled by the initialiser list, since the limit comes from their
    // count.
    defaultIndex = clampIndex (initialIndex);
    index = defaultIndex;
}

std::unique_ptr<Parameter> DiscreteParameter::clone() const
{
    return std::make_unique<DiscreteParameter> (*this);
}

int DiscreteParameter::clampIndex (int candidate) const noexcept
{
    // An empty list gives the range 0 to 0, so the index is then 0.
    return juce::jlimit (0, juce::jmax (0, options.size() - 1), candidate);
}

int DiscreteParameter::indexFromReal (double candidate) const noexcept
{
    // Clamped before the conversion: a float beyond int's range has no int value.
    if (std::isnan (candidate))
        return 0;

    const auto last = static_cast<double> (juce::jmax (0, options.size() - 1));
    return static_cast<int> (std::trunc (juce::jlimit (0.0, last, candidate)));
}

float DiscreteParameter::indexToNormalised (int optionIndex) const noexcept
{
    const int n = options.size();
    // A single option has no range to divide by, so it sits at the middle.
    return n <= 1 ? 0.5f : static_cast<float> (optionIndex) / static_cast<float> (n - 1);
}

bool DiscreteParameter::storeIndex (int newIndex)
{
    const auto clamped = clampIndex (newIndex);

    if (clamped == index)
        return false;

    index = clamped;
    return true;
}

bool DiscreteParameter::setNormalised (float value)
{
    const int n = options.size();

    if (n <= 1)
        return storeIndex (0);

    // Adding 0.5 before truncation rounds to the nearest option. With four options, 0.4 gives 1.2
    // + 0.5 = 1.7 and so index 1, while 0.5 gives 2.0 and index 2.
    return storeIndex (indexFromReal (static_cast<double> (n - 1) * static_cast<double> (value) + 0.5));
}

bool DiscreteParameter::setPlain (float value)
{
    return storeIndex (indexFromReal (static_cast<double> (value) + 0.5));
}

bool DiscreteParameter::setInt (int value)
{
    return storeIndex (value);
}

void DiscreteParameter::getText (bool, juce::String& out) const
{
    getTextForIndex (index, out);
}

void DiscreteParameter::getTextForIndex (int optionIndex, juce::String& out) const
{
    out = options[optionIndex];   // empty out of range
}

} // namespace zt
