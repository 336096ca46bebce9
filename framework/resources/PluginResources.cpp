#include "framework/resources/PluginResources.h"

#include "framework/params/PluginCatalog.h"
#include "framework/presets/PresetManager.h"
#include "framework/resources/PlatformFolders.h"
#include "framework/resources/PreferencesSet.h"
#include "framework/resources/StuffRepository.h"
#include "framework/util/FileReplacement.h"
#include "framework/util/Folders.h"
#include "framework/util/SafeXml.h"
#include "framework/util/StartupNotices.h"
#include "framework/util/VersionCompare.h"

namespace zt
{

namespace
{
    PluginResources* instance = nullptr;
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
    userDatabaseRetry.reset();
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
    announcePreferencesReport (*preferences, userFolder.getChildFile ("preferences.xml"));

    catalog = createCatalog();

    openPresetDatabases();

    initialised = finalCheck();
    return initialised;
}

void PluginResources::announcePreferencesReport (const PreferencesSet& set, const juce::File& file)
{
    const auto& report = set.getLoadReport();

    if (report.isSound())
        return;

    juce::String text;

    if (report.resetKeys.isEmpty())
        text = "The preferences could not be read, so the defaults are used.";
    else
        text = "These preferences could not be read and are back at their defaults: "
               + report.resetKeys.joinIntoString (", ") + ".";

    if (report.keptAs != juce::File())
        text << "\n\nThe preferences file as it was has been kept as:\n" << report.keptAs.getFullPathName();
    else if (report.leftUnread)
        text << "\n\nThe preferences file is left as it was and will not be saved when " << identity::product << " quits:\n"
             << file.getFullPathName();
    else
        text << "\n\nNo copy of the preferences file as it was could be kept:\n" << file.getFullPathName();

    StartupNotices::post (juce::String (identity::product) + " error", text);
}

void PluginResources::moveLegacyUserFolder() const
{
    const auto userFolder = getUserFolder();

    if (userFolder.exists())
        return;

    const auto accountHome = getAccountHomeFolder();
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

//==============================================================================
/** Tries a user database that another process holds locked again, on the
    message thread, until it opens or is found to fail for another reason. */
class PluginResources::UserDatabaseRetry : private juce::Timer
{
public:
    explicit UserDatabaseRetry (PluginResources& owner) : resources (owner)
    {
        startTimer (userDatabaseRetryMilliseconds);
    }

private:
    void timerCallback() override
    {
        // The reset deletes this object: nothing is touched after it.
        if (resources.openUserDatabase() || resources.userDatabaseReport.condition != PresetManager::FileCondition::locked)
            resources.userDatabaseRetry.reset();
    }

    PluginResources& resources;
};

void PluginResources::openPresetDatabases()
{
    const auto factoryFile = getSystemFolder().getChildFile (settings.factoryDatabaseName);
    const auto userFile = getUserFolder().getChildFile (settings.userDatabaseName);

    // A factory file that fails SQLite's check stays closed: the installation
    // is then reported as corrupted, and nothing is copied from it.
    factoryPresetManager = std::make_unique<PresetManager> (settings.product, settings.presetSlotsPerBank, factoryFile);

    if (PresetManager::examineFile (factoryFile) != PresetManager::FileCondition::sound
         || ! factoryPresetManager->open (false, true))
        factoryPresetManager->close();

    userPresetManager = std::make_unique<PresetManager> (settings.product, settings.presetSlotsPerBank, userFile);

    if (! openUserDatabase() && userDatabaseReport.condition == PresetManager::FileCondition::locked)
        userDatabaseRetry = std::make_unique<UserDatabaseRetry> (*this);
}

bool PluginResources::openUserDatabase()
{
    using Condition = PresetManager::FileCondition;

    auto& user = *userPresetManager;
    const auto userFile = user.getDatabaseFile();
    auto condition = PresetManager::examineFile (userFile);

    // Nothing the user made is ever deleted: a damaged file, or a folder in
    // its place, is kept under a dated name and a new database takes its place.
    if (condition == Condition::damaged || condition == Condition::notAFile)
    {
        const auto aside = FileReplacement::moveAside (userFile, "damaged");

        if (aside == juce::File())
        {
            userDatabaseReport.condition = condition;
            return false;
        }

        userDatabaseReport.setAside = aside;
        condition = Condition::missing;
    }

    // A database that cannot be created stays missing, and is reported so,
    // unless the disk had no room for it.
    if (condition == Condition::missing)
    {
        const auto whyNot = createUserDatabase (userFile);
        condition = PresetManager::examineFile (userFile);

        if (condition == Condition::missing && whyNot == Condition::full)
            condition = Condition::full;
    }

    if (condition != Condition::sound || ! user.open (true, true))
    {
        userDatabaseReport.condition = condition != Condition::sound ? condition : user.getOpenFailure();
        user.close();
        return false;
    }

    userDatabaseReport.condition = Condition::sound;
    receiveFactoryBanksIfNeverGiven();
    return true;
}

PresetManager::FileCondition PluginResources::createUserDatabase (const juce::File& userFile)
{
    if (settings.restoreUserDatabase)
    {
        auto restored = false;

        for (int attempt = 0; attempt < maxRestoreAttempts && ! restored; ++attempt)
            restored = copyFactoryDatabase (userFile);

        if (restored)
            return PresetManager::FileCondition::sound;

        juce::Logger::writeToLog ("Failed restoring the user preset database: " + userFile.getFullPathName());
        userDatabaseReport.factoryCopyFailed = factoryPresetManager->isOpen();
    }

    // The schema alone: the factory banks follow once they can be copied.
    auto whyNot = PresetManager::FileCondition::sound;
    PresetManager::createDatabase (userFile, &whyNot);
    return whyNot;
}

bool PluginResources::copyFactoryDatabase (const juce::File& userFile) const
{
    if (! factoryPresetManager->isOpen())
        return false;

    // The copy is checked before it takes the user file's place: a short
    // write on a full disk must never become the user's database. It holds
    // every factory bank of this version and says so, so that none is ever
    // copied into it again.
    return FileReplacement::copy (factoryPresetManager->getDatabaseFile(), userFile, [this] (const juce::File& copy)
    {
        if (PresetManager::examineFile (copy) != PresetManager::FileCondition::sound)
            return false;

        PresetManager restored (settings.product, settings.presetSlotsPerBank, copy);
        return restored.open (true, false)
            && (restored.getUserVersion() >= PresetManager::currentVersionCode
                || restored.writeUserVersion (PresetManager::currentVersionCode));
    }) == FileReplacement::Outcome::replaced;
}

void PluginResources::receiveFactoryBanksIfNeverGiven()
{
    // A user database made while the factory banks could not be copied (the
    // factory file was missing or damaged, the disk full) still has the user
    // version of a new file. It takes them, after any banks of the user's
    // own, once they can be had.
    auto& user = *userPresetManager;
    auto& factory = *factoryPresetManager;

    if (! settings.restoreUserDatabase || ! factory.isOpen() || user.getUserVersion() != 0)
        return;

    userDatabaseReport.factoryCopyFailed = user.updateFromFactory (factory, PresetManager::currentVersionCode, true) < 0;
}

} // namespace zt
