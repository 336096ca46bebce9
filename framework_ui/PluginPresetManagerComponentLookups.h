// Lookups the preset panel's sources share: the preferences and the source
// preset of the core's current setup.
#pragma once

#include "framework/core/PluginCore.h"
#include "framework/resources/PluginResources.h"
#include "framework/resources/PreferencesSet.h"

namespace zt::presetpanel
{
inline PreferencesSet* preferences()
{
    auto* resources = PluginResources::getInstance();
    return resources != nullptr ? resources->getPreferences() : nullptr;
}

/** Without preferences every question is asked. */
inline bool preferenceIsOn (int id)
{
    auto* set = preferences();

    if (set == nullptr)
        return true;

    const auto& value = set->get (id);
    return value.isVoid() || (bool) value;
}

inline const PluginSetup* currentSetup (const PluginCore* core)
{
    return core != nullptr ? core->getCurrentSetup() : nullptr;
}

inline juce::String sourcePresetName (const PluginCore* core)
{
    const auto* setup = currentSetup (core);
    return setup != nullptr ? setup->getSourcePresetName() : juce::String();
}

inline juce::String sourcePresetId (const PluginCore* core)
{
    const auto* setup = currentSetup (core);
    return setup != nullptr ? setup->getSourcePresetId() : juce::String();
}
} // namespace zt::presetpanel
