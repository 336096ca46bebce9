/*
 * Stores effect prototypes by class id and keeps three indexes beside them: the ids in order, the
 * ids per category, and the tagged parameters. addEffect is the one place that updates them
 * together. The tag index holds raw pointers into the prototypes owned by effectsById, so its
 * entries must go before their prototype does. Lookups hand out those prototypes as const, and
 * createEffect gives a separate clone.
 */
#include "framework/params/PluginCatalog.h"

namespace zt
{

// The base tag is only stored; addEffect indexes each parameter under the tag it already carries.
PluginCatalog::CatalogEffect::CatalogEffect (const juce::String& effectClassId, const juce::String& effectName,
                                             int effectBaseTag, int type, const juce::String& effectCategory)
    : Effect (effectClassId, effectName, type, effectCategory), baseTag (effectBaseTag)
{
    addGroup ({}, {});
}

PluginCatalog::PluginCatalog (const juce::StringArray& names)
{
    auto addCategory = [this] (const juce::String& categoryName)
    {
        categoriesByName[categoryName] = std::make_unique<Category> (Category { categoryName, categoryName, {} });
        categoryNames.add (categoryName);
    };

    for (const auto& categoryName : names)
        addCategory (categoryName);

    // The unnamed category comes last and receives prototypes whose category is empty.
    addCategory ({});
}

PluginCatalog::~PluginCatalog() = default;

void PluginCatalog::addEffect (std::unique_ptr<Effect> prototype)
{
    // The prototype must not be null, as it is dereferenced right away.
    jassert (prototype != nullptr);
    const auto classId = prototype->getClassId();

    if (auto previous = effectsById.find (classId); previous != effectsById.end())
    {
        // The old prototype goes: nothing may keep pointing into it.
        jassertfalse;
        // The old prototype lives until the assignment at the end of this method, so its address
        // can still be compared here.
        const Effect* old = previous->second.get();

        for (auto entry = effectsByTag.begin(); entry != effectsByTag.end();)
            entry = entry->second.first == old ? effectsByTag.erase (entry) : std::next (entry);

        effectIds.removeString (classId, false);

        // Every category is searched because the replacement may name a different one from the old
        // prototype.
        for (auto& category : categoriesByName)
            category.second->effectIds.removeString (classId, false);
    }

    effectIds.add (classId);

    if (auto category = categoriesByName.find (prototype->getCategory()); category != categoriesByName.end())
        category->second->effectIds.add (classId);
    else
        jassertfalse;   // the product lists its effects in categories it created

    // Counting down lets the earlier parameter overwrite the later: if parameters 0 and 3 share
    // tag 7, 3 is entered first and 0 replaces it. Negative tags, such as the default -1, are not
    // indexed.
    for (int i = prototype->getNumParameters(); --i >= 0;)
    {
        const auto* parameter = prototype->getParameter (i);
        const auto tag = parameter->getTag();

        if (tag >= 0)
        {
            effectsByTag[tag] = { prototype.get(), parameter };
            // The maximum only grows; replacing a prototype does not lower it.
            maxTag = juce::jmax (maxTag, tag);
        }
    }

    // Moved last because the steps above still read the prototype. The object itself stays at the
    // same address, so the pointers just put into effectsByTag remain valid.
    effectsById[classId] = std::move (prototype);
}

bool PluginCatalog::hasEffect (const juce::String& classId) const
{
    return effectsById.count (classId) != 0;
}

std::unique_ptr<Effect> PluginCatalog::createEffect (const juce::String& classId) const
{
    const auto* prototype = findPrototype (classId);
    return prototype != nullptr ? prototype->clone() : nullptr;
}

const Effect* PluginCatalog::findPrototype (const juce::String& classId) const
{
    const auto found = effectsById.find (classId);
    return found != effectsById.end() ? found->second.get() : nullptr;
}

const PluginCatalog::Category* PluginCatalog::findCategory (const juce::String& categoryName) const
{
    const auto found = categoriesByName.find (categoryName);
    return found != categoriesByName.end() ? found->second.get() : nullptr;
}

std::pair<const Effect*, const Parameter*> PluginCatalog::findTag (int tag) const
{
    const auto found = effectsByTag.find (tag);

    if (found == effectsByTag.end())
        return { nullptr, nullptr };

    return found->second;
}

} // namespace zt
