#pragma once

#include "framework/presets/PresetManager.h"

#include "ProductIdentity.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace zt
{
class PluginCatalog;
class PreferencesSet;
class StuffRepository;

/** What all plug-in cores of the process share: the folders, the resource
    repository, the preferences, the effect catalog and the factory and user
    preset databases.

    The first core builds it through the product's createPluginResources and
    the last one deletes it. initialise() builds the parts in a fixed order and
    stops at the first failure, leaving its message as the last initialisation
    error; the resources count as initialised only once every step has run.

    The user preset database is examined before it is opened: a damaged file
    (or a folder in its place) is kept under a dated name and replaced, a
    locked one is tried again later from the message loop, and the report
    says what was found for the start-up messages.

    Built, initialised and deleted on the message thread while no audio runs
    through a core; read without locks in between.
*/
class PluginResources
{
public:
    /** The program's version; the installation must carry the same. */
    static constexpr const char* programVersion = identity::version;

    struct Settings
    {
        Settings();

        Settings& withPresetSlotsPerBank (int slots)      { presetSlotsPerBank = slots; return *this; }
        Settings& withRestoreUserDatabase (bool restore)  { restoreUserDatabase = restore; return *this; }

        /** The user folder is baseFolder/maker/product. */
        juce::File baseFolder;
        juce::String maker { identity::maker };
        juce::String product { identity::product };
        bool useSharedFolder = false;
        juce::int32 presetSlotsPerBank = 128;
        bool restoreUserDatabase = false;
        bool checkInstallation = true;
        juce::String factoryDatabaseName { "factory-presets.db" };
        juce::String userDatabaseName { "presets.db" };
    };

    /** Becomes the instance when there is none. */
    explicit PluginResources (const Settings& settings);
    virtual ~PluginResources();

    static PluginResources* getInstance() noexcept;
    static juce::String& lastInitialisationError();

    /** False at once when already initialised; else runs every step and
        answers whether the resources are now initialised. */
    bool initialise();
    bool isInitialised() const noexcept { return initialised; }

    const Settings& getSettings() const noexcept { return settings; }

    juce::File getUserFolder() const;
    /** An empty path unless the settings ask for the shared folder. */
    juce::File getSharedFolder() const;
    juce::File getSystemFolder() const;

    StuffRepository* getStuffRepository() const noexcept  { return repository.get(); }
    PluginCatalog* getCatalog() const noexcept            { return catalog.get(); }
    PreferencesSet* getPreferences() const noexcept       { return preferences.get(); }
    PresetManager* getUserPresetManager() const noexcept  { return userPresetManager.get(); }
    PresetManager* getFactoryPresetManager() const noexcept { return factoryPresetManager.get(); }

    // Preference ids of the framework.
    static constexpr int confirmOverwritingPresetId = 0x1000000;
    static constexpr int confirmLosingChangesId = 0x1000001;
    static constexpr int lastDialogDirectoryId = 0x1000002;
    static constexpr int showTooltipsId = 0x1000003;

    /** How many times an empty or missing user database is copied from the factory one. */
    static constexpr int maxRestoreAttempts = 5;

    /** How often a user database locked by another process is tried again. */
    static constexpr int userDatabaseRetryMilliseconds = 2000;

    /** What the start found about the user database, for the start-up messages. */
    struct UserDatabaseReport
    {
        /** Why the database is not open; sound when it is. */
        PresetManager::FileCondition condition = PresetManager::FileCondition::sound;

        /** Where a damaged file, or a folder in its place, was moved; empty when nothing was. */
        juce::File setAside;

        /** The factory banks could not be copied into a new user database
            (a full disk); they are copied at a later start. */
        bool factoryCopyFailed = false;
    };

    const UserDatabaseReport& getUserDatabaseReport() const noexcept { return userDatabaseReport; }

protected:
    /** Loads the product's archive; sets the last initialisation error itself on failure. */
    virtual bool loadResources (StuffRepository& repository);
    virtual void resourcesLoaded (StuffRepository& repository);
    virtual void createLookAndFeel (StuffRepository& repository);
    virtual void addPreferences (PreferencesSet& preferences);
    virtual std::unique_ptr<PluginCatalog> createCatalog();
    virtual bool finalCheck();

private:
    /** Tells at the start what was wrong with "preferences.xml", once: the save
        that follows the load leaves a sound file. */
    static void announcePreferencesReport (const PreferencesSet& set, const juce::File& file);
    void moveLegacyUserFolder() const;
    bool checkInstallationInfo() const;
    void openPresetDatabases();
    bool openUserDatabase();
    /** Sound when a database now stands there, else why none could be made. */
    PresetManager::FileCondition createUserDatabase (const juce::File& userFile);
    bool copyFactoryDatabase (const juce::File& userFile) const;
    void receiveFactoryBanksIfNeverGiven();

    class UserDatabaseRetry;

    const Settings settings;
    bool initialised = false;

    // Declared in reverse order of deletion.
    std::unique_ptr<StuffRepository> repository;
    std::unique_ptr<PluginCatalog> catalog;
    std::unique_ptr<PreferencesSet> preferences;
    std::unique_ptr<PresetManager> userPresetManager;
    std::unique_ptr<PresetManager> factoryPresetManager;
    UserDatabaseReport userDatabaseReport;
    std::unique_ptr<UserDatabaseRetry> userDatabaseRetry;

    JUCE_DECLARE_NON_COPYABLE (PluginResources)
};

} // namespace zt
