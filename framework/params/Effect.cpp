/*
 * Owns the parameters of one effect and finds them by position or id, with groups that list ids
 * only. Parameters enter through adopt, both when added and when cloned. Saving writes one element
 * per saved parameter; loading matches those elements by name, checks them all and only then
 * applies them.
 */
#include "framework/params/Effect.h"

namespace zt
{

Effect::Effect (const juce::String& effectClassId, const juce::String& effectName, int type,
                const juce::String& effectCategory)
    : classId (effectClassId), name (effectName), effectType (type), category (effectCategory)
{
}

Effect::~Effect() = default;

void Effect::adopt (std::unique_ptr<Parameter> parameter)
{
    jassert (parameter != nullptr);

    // The owner is set before initialise runs, so the parameter can already reach its effect
    // there.
    if (parameter->owner == nullptr)
    {
        parameter->owner = this;
        parameter->initialise();
    }

    // The map holds plain pointers into objects owned by the list. They stay valid when the vector
    // grows, since only the unique_ptrs move.
    parametersById[parameter->getId()] = parameter.get();
    parameters.push_back (std::move (parameter));
}

void Effect::addParameter (std::unique_ptr<Parameter> parameter, const juce::String& groupName)
{
    // Copied first, because the parameter is moved away on the next line.
    const auto id = parameter->getId();
    adopt (std::move (parameter));

    if (auto found = groupsByName.find (groupName); found != groupsByName.end())
        found->second->parameterIds.add (id);
    else
        jassertfalse;   // groups are created before the parameters listed in them
}

Effect::ParameterGroup& Effect::addGroup (const juce::String& groupName, const juce::String& groupLabel)
{
    // An existing group keeps its first label; the label passed now is ignored.
    if (auto found = groupsByName.find (groupName); found != groupsByName.end())
        return *found->second;

    groups.push_back (std::make_unique<ParameterGroup> (ParameterGroup { groupName, groupLabel, {} }));
    groupsByName[groupName] = groups.back().get();
    return *groups.back();
}

std::unique_ptr<Effect> Effect::clone() const
{
    auto copy = std::make_unique<Effect> (classId, name, effectType, category);
    copy->properties = properties;

    for (const auto& group : groups)
    {
        // The copied group already lists its parameter ids. That is why the parameters go through
        // adopt below: addParameter would list each id a second time.
        copy->groups.push_back (std::make_unique<ParameterGroup> (*group));
        copy->groupsByName[group->name] = copy->groups.back().get();
    }

    for (const auto& parameter : parameters)
        copy->adopt (parameter->clone());

    return copy;
}

Parameter* Effect::findParameter (const juce::String& id) const
{
    const auto found = parametersById.find (id);
    return found != parametersById.end() ? found->second : nullptr;
}

Parameter* Effect::getParameter (int index) const
{
    // Checked in debug builds only, so callers must stay within 0 to getNumParameters() - 1.
    jassert (index >= 0 && index < getNumParameters());
    return parameters[static_cast<size_t> (index)].get();
}

const Effect::ParameterGroup* Effect::findGroup (const juce::String& groupName) const
{
    const auto found = groupsByName.find (groupName);
    return found != groupsByName.end() ? found->second : nullptr;
}

const Effect::ParameterGroup& Effect::getGroup (int index) const
{
    jassert (index >= 0 && index < getNumGroups());
    return *groups[static_cast<size_t> (index)];
}

std::unique_ptr<juce::XmlElement> Effect::createXml() const
{
    auto xml = std::make_unique<juce::XmlElement> ("effect");
    xml->setAttribute ("id", classId);

    auto* parametersXml = xml->createNewChildElement ("parameters");

    for (const auto& parameter : parameters)
        if (parameter->isSavedInState())
            parametersXml->addChildElement (parameter->createXml().release());

    return xml;
}

juce::Result Effect::loadFromXml (const juce::XmlElement& xml, int loadFlags)
{
    const auto storedId = xml.getStringAttribute ("id");

    if (storedId != classId)
    {
        // States of the looper's predecessor are accepted and carry nothing to load.
        if (classId == "KX_NEWLOOPER" && storedId == "KX_LOOPER")
            return juce::Result::ok();

        return juce::Result::fail ("Mismatching class id: \"" + classId + "\" expected, got \"" + storedId + "\" instead ");
    }

    const auto* parametersXml = xml.getChildByName ("parameters");

    // A document without this child is valid and changes nothing.
    if (parametersXml == nullptr)
        return juce::Result::ok();

    // First every element is checked, then the values are set, so a failure
    // leaves all parameters as they were.
    std::vector<std::pair<Parameter*, const juce::XmlElement*>> toLoad;

    for (const auto* parameterXml : parametersXml->getChildWithTagNameIterator ("parameter"))
    {
        if (! parameterXml->hasAttribute ("name"))
            return juce::Result::fail ("Parameter is missing its \"name\" attribute, which is required");

        auto* parameter = findParameter (parameterXml->getStringAttribute ("name"));

        // Unknown names are skipped, so a document may hold parameters this effect doesn't have.
        if (parameter == nullptr)
            continue;

        // The flags are bits and can be combined: 1 skips the excluded parameters, 4 admits kind
        // 1, and 5 does both. Both filters run before checkXml, so a parameter that is left out
        // can't make the load fail.
        if ((loadFlags & skipExcludedFromPresets) != 0 && parameter->isExcludedFromPresets())
            continue;

        if (parameter->getKind() == kindLoadedOnRequest && (loadFlags & includeKindOne) == 0)
            continue;

        const auto check = parameter->checkXml (*parameterXml);

        if (check.failed())
            return check;

        // Points into the caller's document, which is read again in the second pass.
        toLoad.emplace_back (parameter, parameterXml);
    }

    for (const auto& [parameter, parameterXml] : toLoad)
    {
        const auto loaded = parameter->loadFromXml (*parameterXml);

        if (loaded.failed())
        {
            jassertfalse;   // a parameter whose load disagrees with its check
            return loaded;
        }
    }

    return juce::Result::ok();
}

} // namespace zt
