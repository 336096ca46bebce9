#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace zt
{
class Effect;

/** One named value of an effect: plain form (its own unit or option index),
    normalised form (0 to 1), display texts, and the "parameter" element of the
    state XML. Owned by the effect it was added to.
*/
class Parameter
{
public:
    Parameter (int tag, const juce::String& id, const juce::String& name, const juce::String& description);

    /** Copies every field except the owner, which stays null. */
    Parameter (const Parameter& other);
    Parameter& operator= (const Parameter&) = delete;

    virtual ~Parameter() = default;

    //==============================================================================
    virtual std::unique_ptr<Parameter> clone() const = 0;
    virtual int getKind() const = 0;
    virtual bool hasNormalisedValue() const { return false; }
    virtual bool isDiscrete() const { return false; }

    /** "parameter" with "name" = the id and "user_value" = the plain value. */
    virtual std::unique_ptr<juce::XmlElement> createXml() const;

    /** Reads "user_value" into setPlain. Fails without changing the value on a
        wrong tag or name, a missing value or a value that is not a finite float. */
    virtual juce::Result loadFromXml (const juce::XmlElement& xml);

    // Setters answer true when the stored value changed.
    virtual bool setBool (bool) { return false; }
    virtual bool setNormalised (float) { return false; }
    virtual bool setPlain (float) { return false; }
    virtual bool setInt (int) { return false; }

    // For value kinds of other parameter classes.
    virtual bool setDouble (double) { return false; }
    virtual bool setString (const juce::String&) { return false; }
    virtual bool setData (const juce::MemoryBlock&) { return false; }

    virtual bool getBool() const { return false; }
    virtual float getNormalised() const { return 0.0f; }
    virtual float getPlain() const { return 0.0f; }
    virtual int getInt() const { return 0; }
    virtual int getNumStates() const { return 0; }
    virtual bool isStepped() const { return false; }
    virtual void getString (juce::String& out) const { out.clear(); }
    virtual void getData (juce::MemoryBlock& out) const { out.reset(); }

    virtual bool getDefaultBool() const { return false; }
    virtual float getDefaultNormalised() const { return 0.0f; }
    virtual float getDefaultPlain() const { return 0.0f; }
    virtual int getDefaultInt() const { return 0; }

    virtual void getText (bool withUnit, juce::String& out) const { juce::ignoreUnused (withUnit); out.clear(); }
    virtual void getUnit (juce::String& out) const { out.clear(); }
    virtual void getTextForIndex (int index, juce::String& out) const { juce::ignoreUnused (index); out.clear(); }

    /** Called once when the parameter gets its owner. */
    virtual void initialise() {}

    //==============================================================================
    /** The checks of loadFromXml without touching the value, so an effect can
        check a whole document before it changes anything. A class that
        overrides loadFromXml overrides this to match. */
    virtual juce::Result checkXml (const juce::XmlElement& xml) const;

    juce::String getDisplayText (bool withUnit) const;

    const juce::String& getId() const noexcept { return id; }
    const juce::String& getName() const noexcept { return name; }
    int getTag() const noexcept { return tag; }
    const juce::String& getDescription() const noexcept { return description; }

    bool isSavedInState() const noexcept { return savedInState; }
    void setSavedInState (bool shouldBeSaved) noexcept { savedInState = shouldBeSaved; }

    bool isExcludedFromPresets() const noexcept { return excludedFromPresets; }
    void setExcludedFromPresets (bool shouldBeExcluded) noexcept { excludedFromPresets = shouldBeExcluded; }

    juce::PropertySet& getProperties() noexcept { return properties; }
    const juce::PropertySet& getProperties() const noexcept { return properties; }

    int getEngineIndex() const noexcept { return engineIndex; }
    void setEngineIndex (int newIndex) noexcept { engineIndex = newIndex; }

    Effect* getOwner() const noexcept { return owner; }

private:
    friend class Effect;

    juce::String id;
    juce::String name;
    int tag = -1;
    bool savedInState = true;
    bool excludedFromPresets = false;
    juce::String description;
    juce::PropertySet properties { false };
    int engineIndex = -1;
    Effect* owner = nullptr;
};

} // namespace zt
