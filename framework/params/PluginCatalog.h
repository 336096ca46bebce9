#pragma once

#include "framework/params/Effect.h"

#include <map>
#include <memory>
#include <utility>

namespace zt
{

/** The process-wide registry of effect prototypes, filled once by the product;
    every setup gets its own clone of its effect. Read-only once filled.
*/
class PluginCatalog
{
public:
    struct Category
    {
        juce::String name;
        juce::String label;
        juce::StringArray effectIds;
    };

    /** A prototype as the product builds it: one unnamed group, and the number
        the product adds to the tag of each parameter it creates. */
    class CatalogEffect : public Effect
    {
    public:
        CatalogEffect (const juce::String& classId, const juce::String& name, int baseTag, int effectType,
                       const juce::String& category);

        int getBaseTag() const noexcept { return baseTag; }

    private:
        int baseTag = 0;
    };

    /** One category per name (named and labelled alike), then the unnamed one. */
    explicit PluginCatalog (const juce::StringArray& categoryNames = {});
    virtual ~PluginCatalog();

    PluginCatalog (const PluginCatalog&) = delete;
    PluginCatalog& operator= (const PluginCatalog&) = delete;

    /** Takes ownership and indexes the prototype's tagged parameters; where two
        parameters share a tag the earlier one of an effect and the later effect win.
        A prototype with a class id that is already registered replaces the old one. */
    void addEffect (std::unique_ptr<Effect> prototype);

    bool hasEffect (const juce::String& classId) const;

    /** A new clone of the prototype, or null for an unregistered class id. */
    std::unique_ptr<Effect> createEffect (const juce::String& classId) const;

    const Effect* findPrototype (const juce::String& classId) const;
    const juce::StringArray& getEffectIds() const noexcept { return effectIds; }

    const juce::StringArray& getCategoryNames() const noexcept { return categoryNames; }
    const Category* findCategory (const juce::String& categoryName) const;

    /** The prototype and parameter registered under the tag, or nulls. */
    std::pair<const Effect*, const Parameter*> findTag (int tag) const;
    int getMaxTag() const noexcept { return maxTag; }

private:
    std::map<juce::String, std::unique_ptr<Effect>> effectsById;
    juce::StringArray effectIds;
    std::map<juce::String, std::unique_ptr<Category>> categoriesByName;
    juce::StringArray categoryNames;
    std::map<int, std::pair<const Effect*, const Parameter*>> effectsByTag;
    int maxTag = -1;
};

} // namespace zt
