/*
 * Adds the family's three preferences, each with its id, name and default value, to the set passed
 * in.
 */
#include "engine/product/QorsResources.h"

#include "framework/resources/PreferencesSet.h"
#include "framework/util/Folders.h"

QorsResources::QorsResources (const Settings& settingsToUse)
    : zt::PluginResources (settingsToUse)
{
}

// The launcher member is destroyed here, stopping its threads, before the base.
QorsResources::~QorsResources() = default;

void QorsResources::addPreferences (zt::PreferencesSet& preferenceSet)
{
    preferenceSet.add (showScribblesId, "showScribbles", true, true);
    preferenceSet.add (userScalePercentId, "userScalePercent", 100, true);
    // The default path is worked out at this call, from the user's documents folder.
    preferenceSet.add (importExportDirectoryId, "importExportDirectory", zt::getUserDocumentsFolder().getFullPathName(), true);
}
