#pragma once

#include "ProductIdentity.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace qs::test
{
/** "standalone.xml" of a user folder that a test put in place of the real one. */
inline juce::File standaloneSettingsFile (const juce::File& userBase)
{
    return userBase.getChildFile (zt::identity::dataSubfolder).getChildFile ("standalone.xml");
}

/** Opens "standalone.xml" as the window does. */
inline std::unique_ptr<juce::PropertiesFile> openStandaloneSettings (const juce::File& userBase)
{
    juce::PropertiesFile::Options options;
    options.millisecondsBeforeSaving = -1;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    const auto file = standaloneSettingsFile (userBase);
    file.getParentDirectory().createDirectory();
    return std::make_unique<juce::PropertiesFile> (file, options);
}
} // namespace qs::test
