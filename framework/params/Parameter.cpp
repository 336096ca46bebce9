/*
 * Holds the identity and settings shared by all parameters and moves the plain value to and from a
 * "parameter" XML element. Loading runs in two steps: checkXml judges the element without side
 * effects, then loadFromXml hands the number to the virtual setPlain, so each subclass applies its
 * own range rules.
 */
#include "framework/params/Parameter.h"

#include <cmath>
#include <limits>

namespace zt
{

Parameter::Parameter (int parameterTag, const juce::String& parameterId, const juce::String& parameterName,
                      const juce::String& parameterDescription)
    : id (parameterId), name (parameterName), tag (parameterTag), description (parameterDescription)
{
}

// Written by hand so that owner keeps its null default. A field added to the class must be added
// to this list too, or clones silently lose it.
Parameter::Parameter (const Parameter& other)
    : id (other.id),
      name (other.name),
      tag (other.tag),
      savedInState (other.savedInState),
      excludedFromPresets (other.excludedFromPresets),
      description (other.description),
      properties (other.properties),
      engineIndex (other.engineIndex)
{
}

std::unique_ptr<juce::XmlElement> Parameter::createXml() const
{
    auto xml = std::make_unique<juce::XmlElement> ("parameter");
    xml->setAttribute ("name", id);
    xml->setAttribute ("user_value", static_cast<double> (getPlain()));
    return xml;
}

juce::Result Parameter::checkXml (const juce::XmlElement& xml) const
{
    if (! xml.hasTagName ("parameter"))
        return juce::Result::fail ("wrong parameter tag");

    const auto storedName = xml.getStringAttribute ("name");

    if (storedName != id)
        return juce::Result::fail ("wrong name: expected \"" + id + "\", got \"" + storedName + "\"");

    // getDoubleAttribute answers 0 for a missing attribute, which would otherwise pass as a real
    // value.
    if (! xml.hasAttribute ("user_value"))
        return juce::Result::fail ("missing \"user_value\" attribute");

    // Documents come from files, the clipboard and hosts: a value that is no
    // finite float would poison the engine and every display.
    const auto value = xml.getDoubleAttribute ("user_value");

    // The upper bound matters because loadFromXml narrows to float: 1e39 is a finite double but
    // does not fit.
    if (! std::isfinite (value) || std::abs (value) > static_cast<double> (std::numeric_limits<float>::max()))
        return juce::Result::fail ("invalid \"user_value\" attribute: expected a finite number, got \""
                                   + xml.getStringAttribute ("user_value") + "\"");

    return juce::Result::ok();
}

juce::Result Parameter::loadFromXml (const juce::XmlElement& xml)
{
    const auto check = checkXml (xml);

    if (check.failed())
        return check;

    // The answer of setPlain is ignored because loading a value equal to the current one is still
    // a success.
    setPlain (static_cast<float> (xml.getDoubleAttribute ("user_value")));
    return juce::Result::ok();
}

juce::String Parameter::getDisplayText (bool withUnit) const
{
    juce::String text;
    getText (withUnit, text);
    return text;
}

} // namespace zt
