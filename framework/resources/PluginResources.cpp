#include "framework/resources/PluginResources.h"

#include "framework/params/PluginCatalog.h"
#include "framework/presets/PresetManager.h"
#include "framework/resources/PlatformFolders.h"
#include "framework/resources/PreferencesSet.h"
#include "framework/resources/StuffRepository.h"
#include "framework/util/Folders.h"
#include "framework/util/SafeXml.h"
#include "framework/util/VersionCompare.h"

namespace zt
{

namespace
{
    PluginResources* instance = nullptr;

    bool isMissingOrEmpty (const juce::File& file)
    {
        return ! file.existsAsFile() || file.getSize() == 0;
    }
} // namespace

//==============================================================================
PluginResources::Settings::Settings()
    : baseFolder (PlatformFolders::getUserDataFolder())
{
}

//==============================================================================
PluginResources::PluginResources (const Settings& settingsToUse)
    : settings (settingsToUse)
{
    if (instance == nullptr)
        instance = this;
}

PluginResources::~PluginResources()
{
    if (instance == this)
        instance = nullptr;

    // The databases go before the preferences, which save themselves on deletion.
    factoryPresetManager.reset();
    userPresetManager.reset();
    preferences.reset();
    catalog.reset();
    repository.reset();
}

PluginResources* PluginResources::getInstance() noexcept
{
    return instance;
}

juce::String& PluginResources::lastInitialisationError()
{
    static juce::String error;
    return error;
}

juce::File PluginResources::getUserFolder() const
{
    return settings.baseFolder.getChildFile (settings.maker).getChildFile (settings.product);
}

juce::File PluginResources::getSharedFolder() const
{
    if (! settings.useSharedFolder)
        return {};

    return PlatformFolders::getSharedDocumentsFolder().getChildFile (settings.maker).getChildFile (settings.product);
}

juce::File PluginResources::getSystemFolder() const
{
    return PlatformFolders::getSystemDataFolder().getChildFile (settings.maker).getChildFile (settings.product);
}

//==============================================================================
bool PluginResources::loadResources (StuffRepository&)      { return true; }
void PluginResources::resourcesLoaded (StuffRepository&)    {}
void PluginResources::createLookAndFeel (StuffRepository&)  {}
void PluginResources::addPreferences (PreferencesSet&)      {}
std::unique_ptr<PluginCatalog> PluginResources::createCatalog() { return nullptr; }
bool PluginResources::finalCheck()                          { return true; }

//==============================================================================
bool PluginResources::initialise()
{
    if (initialised)
        return false;

    auto& error = lastInitialisationError();

    moveLegacyUserFolder();

    const auto userFolder = getUserFolder();

    if (! ensureWritableFolder (userFolder, settings.product))
    {
        error = "Unable to create or access this folder:\n" + userFolder.getFullPathName();
        return false;
    }

    if (settings.useSharedFolder)
    {
        const auto sharedFolder = getSharedFolder();

        if (! ensureWritableFolder (sharedFolder, settings.product))
        {
            error = "Unable to create or access this folder:\n" + sharedFolder.getFullPathName();
            return false;
        }
    }

    const auto systemFolder = getSystemFolder();

    if (! systemFolder.isDirectory())
    {
        error = "Unable to access this folder:\n" + systemFolder.getFullPathName()
              + "\nRepeat installation to fix the problem";
        return false;
    }

    if (settings.checkInstallation && ! checkInstallationInfo())
        return false;

    repository = std::make_unique<StuffRepository>();

    if (! loadResources (*repository))
    {
        repository.reset();
        return false;
    }

    resourcesLoaded (*repository);
    createLookAndFeel (*repository);

    preferences = std::make_unique<PreferencesSet>();
    preferences->add (confirmOverwritingPresetId, "confirmOverwritingPreset", true, false);
    preferences->add (confirmLosingChangesId, "confirmLosingChanges", true, false);
    preferences->add (lastDialogDirectoryId, "lastDialogDirectory", getUserDesktopFolder().getFullPathName(), false);
    preferences->add (showTooltipsId, "showTooltips", true, false);
    addPreferences (*preferences);

    preferences->setStorageFile (userFolder.getChildFile ("preferences.xml"));
    preferences->load();
    preferences->save();

    catalog = createCatalog();

    openPresetDatabases();

    initialised = finalCheck();
    return initialised;
}

void PluginResources::moveLegacyUserFolder() const
{
    const auto userFolder = getUserFolder();

    if (userFolder.exists())
        return;

    const auto accountHome = getUserHomeFolder();
    const auto reportedHome = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    if (accountHome == reportedHome || ! userFolder.isAChildOf (accountHome))
        return;

    const auto legacyFolder = reportedHome.getChildFile (userFolder.getRelativePathFrom (accountHome));

    if (! legacyFolder.isDirectory())
        return;

    // A failed copy leaves the legacy folder where it is; initialisation goes on.
    if (legacyFolder.copyDirectoryTo (userFolder))
        legacyFolder.deleteRecursively();
}

bool PluginResources::checkInstallationInfo() const
{
    const auto infoFile = getSystemFolder().getChildFile ("installation-info.xml");
    const auto info = parseXmlFileSafely (infoFile);

    if (info == nullptr)
    {
        lastInitialisationError() = "Installation seems to be corrupted.\nRe-run the installer to fix the problem.";
        return false;
    }

    const juce::String thisVersion (programVersion);
    const auto installedVersion = info->getStringAttribute ("installedVersion");

    if (installedVersion == thisVersion)
        return true;

    const auto newerVersion = compareVersionStrings (installedVersion, thisVersion) >= 0 ? installedVersion : thisVersion;

    lastInitialisationError() = settings.product + " cannot be loaded because this is version " + thisVersion
                              + ", while the latest version installed on your system is " + installedVersion
                              + ".\n\nRun the " + settings.product + " " + newerVersion
                              + " installer to fix the problem.";
    return false;
}

void PluginResources::restoreUserDatabaseIfNeeded (const juce::File& userFile, const juce::File& factoryFile) const
{
    if (! isMissingOrEmpty (userFile))
        return;

    for (int attempt = 0; attempt < maxRestoreAttempts && isMissingOrEmpty (userFile); ++attempt)
        factoryFile.copyFileTo (userFile);

    if (isMissingOrEmpty (userFile))
        juce::Logger::writeToLog ("Failed restoring the user preset database: " + userFile.getFullPathName());
}

void PluginResources::openPresetDatabases()
{
    const auto factoryFile = getSystemFolder().getChildFile (settings.factoryDatabaseName);
    const auto userFile = getUserFolder().getChildFile (settings.userDatabaseName);

    if (settings.restoreUserDatabase)
        restoreUserDatabaseIfNeeded (userFile, factoryFile);

    factoryPresetManager = std::make_unique<PresetManager> (settings.product, settings.presetSlotsPerBank, factoryFile);

    if (! factoryPresetManager->open (false, true))
        factoryPresetManager->close();

    userPresetManager = std::make_unique<PresetManager> (settings.product, settings.presetSlotsPerBank, userFile);

    // An empty file holds no database: give it the schema, as a missing one gets.
    if (isMissingOrEmpty (userFile))
        PresetManager::createDatabase (userFile);

    if (! userPresetManager->open (true, true))
        userPresetManager->close();
}

} // namespace zt
