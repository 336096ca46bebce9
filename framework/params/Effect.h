#pragma once

#include "framework/params/Parameter.h"

#include <map>
#include <memory>
#include <vector>

namespace zt
{

/** The model side of one effect: its class id, names, effect type and owned
    parameters, written to and read from the "effect" element of the state XML.
*/
class Effect
{
public:
    /** Parameter ids listed under one name and label, for editors. */
    struct ParameterGroup
    {
        juce::String name;
        juce::String label;
        juce::StringArray parameterIds;
    };

    /** Load flags of loadFromXml. */
    enum LoadFlags
    {
        skipExcludedFromPresets = 1,
        includeKindOne = 4
    };

    /** Parameters of this kind load only with includeKindOne. */
    static constexpr int kindLoadedOnRequest = 1;

    Effect (const juce::String& classId, const juce::String& name, int effectType, const juce::String& category);
    virtual ~Effect();

    Effect (const Effect&) = delete;
    Effect& operator= (const Effect&) = delete;

    /** Takes ownership; a parameter without owner is adopted and initialised.
        Its id is listed in the named group, which must exist. */
    void addParameter (std::unique_ptr<Parameter> parameter, const juce::String& groupName);

    /** A group that addParameter can list ids in; an existing one of that name is answered as it is. */
    ParameterGroup& addGroup (const juce::String& groupName, const juce::String& groupLabel);

    /** A deep copy: its parameters and groups are its own, so it neither
        shares values with this effect nor depends on its lifetime. */
    std::unique_ptr<Effect> clone() const;

    Parameter* findParameter (const juce::String& id) const;
    Parameter* getParameter (int index) const;
    int getNumParameters() const noexcept { return static_cast<int> (parameters.size()); }

    const ParameterGroup* findGroup (const juce::String& groupName) const;
    int getNumGroups() const noexcept { return static_cast<int> (groups.size()); }
    const ParameterGroup& getGroup (int index) const;

    const juce::String& getClassId() const noexcept { return classId; }
    const juce::String& getName() const noexcept { return name; }
    int getEffectType() const noexcept { return effectType; }
    const juce::String& getCategory() const noexcept { return category; }

    juce::PropertySet& getProperties() noexcept { return properties; }
    const juce::PropertySet& getProperties() const noexcept { return properties; }

    /** "effect" with the class id and a "parameters" child (always present)
        holding every parameter that is saved in the state. */
    std::unique_ptr<juce::XmlElement> createXml() const;

    /** Reads the parameter values of an "effect" element.

        The whole element is checked before any value is set: on failure no
        parameter has changed, so the engine and the display stay in step with
        the values already there. Parameters the document does not name keep
        their values.
    */
    juce::Result loadFromXml (const juce::XmlElement& xml, int loadFlags);

private:
    void adopt (std::unique_ptr<Parameter> parameter);

    juce::PropertySet properties { false };
    juce::String classId;
    juce::String name;
    int effectType = 0;
    juce::String category;
    std::map<juce::String, Parameter*> parametersById;
    std::vector<std::unique_ptr<Parameter>> parameters;
    std::map<juce::String, ParameterGroup*> groupsByName;
    std::vector<std::unique_ptr<ParameterGroup>> groups;
};

} // namespace zt
