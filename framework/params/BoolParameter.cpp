/*
 * Stores the switch state and picks its text; the setters for other value types, defined in the
 * header, all end in setBool.
 */
#include "framework/params/BoolParameter.h"

namespace zt
{

BoolParameter::BoolParameter (int parameterTag, const juce::String& parameterId, const juce::String& parameterName,
                              const juce::String& parameterDescription, bool isOnByDefault,
                              const juce::String& textWhenOff, const juce::String& textWhenOn)
    : Parameter (parameterTag, parameterId, parameterName, parameterDescription),
      offText (textWhenOff),
      onText (textWhenOn),
      defaultOn (isOnByDefault),
      on (isOnByDefault)
{
}

std::unique_ptr<Parameter> BoolParameter::clone() const
{
    // Copies the present state as well as the default.
    return std::make_unique<BoolParameter> (*this);
}

bool BoolParameter::setBool (bool value)
{
    // False tells the caller that nothing changed.
    if (on == value)
        return false;

    on = value;
    return true;
}

void BoolParameter::getText (bool, juce::String& out) const
{
    out = on ? onText : offText;
}

void BoolParameter::getTextForIndex (int index, juce::String& out) const
{
    // Any index other than 1 gives the off text, including those out of range.
    out = index == 1 ? onText : offText;
}

} // namespace zt
