/*
 * Gives the editor tests a small product: a fixed set of parameters found by id, saved as XML
 * attributes that hold normalised values, and audio copied straight through. Loading changes the
 * existing parameter objects and does not replace them, so a pointer from getParameter stays good
 * across loads for as long as the setup lives.
 */
#include "tests/framework_ui/CarerTestSetup.h"

#include <cmath>

namespace qs::test
{
ContinuousTestParameter::ContinuousTestParameter (const juce::String& parameterId, const juce::String& displayName, float defaultNormalised)
    : zt::Parameter (0, parameterId, displayName, {}), defaultValue (defaultNormalised), value (defaultNormalised)
{
}

bool ContinuousTestParameter::setNormalised (float newValue)
{
    // The limit comes before the comparison: setting 1.5 while the value is 1 returns false, as
    // nothing changes.
    newValue = juce::jlimit (0.0f, 1.0f, newValue);

    if (newValue == value)
        return false;

    value = newValue;
    return true;
}

//==============================================================================
CarerTestSetup::CarerTestSetup()
{
    parameters.push_back (std::make_unique<ContinuousTestParameter> ("dry", "Dry", 0.25f));
    parameters.push_back (std::make_unique<zt::BoolParameter> (1, "bypass", "Bypass", "", false, "Off", "On"));

    for (const auto& [id, states] : { std::pair<const char*, int> { "one", 1 }, { "two", 2 }, { "three", 3 }, { "five", 5 } })
    {
        juce::StringArray options;

        for (int i = 0; i < states; ++i)
            options.add ("option " + juce::String (i));

        parameters.push_back (std::make_unique<zt::DiscreteParameter> (2, id, juce::String (id).toUpperCase(), "", options, 0));
    }
}

zt::Parameter* CarerTestSetup::getParameter (const zt::ParameterAddress& address)
{
    if (address.getEffectIndex() != 0)
        return nullptr;

    for (auto& parameter : parameters)
        if (parameter->getId() == address.getParameterId())
            return parameter.get();

    return nullptr;
}

std::unique_ptr<juce::XmlElement> CarerTestSetup::createXml()
{
    auto xml = std::make_unique<juce::XmlElement> ("setup");

    for (auto& parameter : parameters)
        xml->setAttribute (parameter->getId(), (double) parameter->getNormalised());

    return xml;
}

juce::String CarerTestSetup::loadFromXml (const juce::XmlElement& xml, int)
{
    // Refusing before any value is touched leaves all parameters as they were. A text reports
    // failure, an empty one success.
    if (rejectLoads)
        return "the test setup rejects every document";

    // A parameter without an attribute keeps its current value.
    for (auto& parameter : parameters)
        if (xml.hasAttribute (parameter->getId()))
            parameter->setNormalised ((float) xml.getDoubleAttribute (parameter->getId()));

    return {};
}

void CarerTestSetup::process (float* const* outputs, float* const* inputs, int numSamples)
{
    // numChannels is 0 until prepare is called, so nothing is copied before then.
    for (int channel = 0; channel < numChannels; ++channel)
        std::copy (inputs[channel], inputs[channel] + numSamples, outputs[channel]);
}
} // namespace qs::test
