#include "framework_ui/PluginSimpleEditorContent.h"

#include "framework/presets/PresetManager.h"
#include "framework/resources/PluginResources.h"

#include <atomic>

namespace zt
{

namespace
{
    // Claimed once per process: a second editor does not repeat a database message.
    std::atomic<int> factoryDatabaseMessageShown { 0 };
    std::atomic<int> userDatabaseMessageShown { 0 };

    bool claimOnce (std::atomic<int>& flag)
    {
        int expected = 0;
        return flag.compare_exchange_strong (expected, 1);
    }

    PresetManager* getUserDatabase()
    {
        auto* resources = PluginResources::getInstance();
        return resources != nullptr ? resources->getUserPresetManager() : nullptr;
    }

    PresetManager* getFactoryDatabase()
    {
        auto* resources = PluginResources::getInstance();
        return resources != nullptr ? resources->getFactoryPresetManager() : nullptr;
    }

    bool isOpen (const PresetManager* manager)
    {
        return manager != nullptr && manager->isOpen();
    }
} // namespace

PluginSimpleEditorContent::PluginSimpleEditorContent (PluginCore* coreToFollow, Options optionsToUse)
    : core (coreToFollow), options (optionsToUse)
{
    auto* user = getUserDatabase();
    auto* factory = getFactoryDatabase();

    if (options.updateFromFactory && isOpen (user) && isOpen (factory))
    {
        const auto hadNoBanks = user->getNumBanks() == 0;
        const auto wasNew = hadNoBanks && user->getUserVersion() == 0;

        newBankCount = user->updateFromFactory (*factory, PresetManager::currentVersionCode, true);

        // A newly created database does not announce the banks it receives.
        if (wasNew)
            newBankCount = 0;
    }

    if (core != nullptr)
        core->addListener (this);

    triggerAsyncUpdate();
}

PluginSimpleEditorContent::~PluginSimpleEditorContent()
{
    if (core != nullptr)
        core->removeListener (this);

    cancelPendingUpdate();
}

void PluginSimpleEditorContent::stateLoaded (PluginCore*, int)
{
    refreshWidgets (nullptr);
}

void PluginSimpleEditorContent::handleAsyncUpdate()
{
    if (! isOpen (getFactoryDatabase()))
        announceFactoryDatabaseFailure();

    if (! isOpen (getUserDatabase()))
        announceUserDatabaseFailure();

    if (newBankCount > 0)
    {
        const auto count = newBankCount;
        newBankCount = 0;
        showMessage ("New banks added!", juce::String (count) + " new factory banks have been found and\nhave been added at the bottom of your bank list");
    }

    contentStarted();
}

void PluginSimpleEditorContent::announceFactoryDatabaseFailure()
{
    auto* factory = getFactoryDatabase();
    const auto fileExists = factory != nullptr && factory->getDatabaseFile().existsAsFile();

    const juce::String text = fileExists
        ? "Installation corrupted! The database of factory presets is malformed.\n\nRe-run the installer to fix the problem"
        : "Installation corrupted! The database of factory presets is missing.\n\nRe-run the installer to fix the problem";

    if (claimOnce (factoryDatabaseMessageShown))
        showMessage ("Qor Sorvalen error", text);
}

void PluginSimpleEditorContent::announceUserDatabaseFailure()
{
    auto* user = getUserDatabase();

    if (user == nullptr)
        return;

    juce::File fileToReveal;
    const auto text = describeUserDatabaseFailure (user->getDatabaseFile(), fileToReveal);

    if (claimOnce (userDatabaseMessageShown))
    {
        revealToUser (fileToReveal);
        showMessage ("Qor Sorvalen error", text);
    }
}

juce::String PluginSimpleEditorContent::describeUserDatabaseFailure (const juce::File& databaseFile, juce::File& fileToReveal)
{
    if (databaseFile.exists())
    {
        fileToReveal = databaseFile;
        return "The database of presets is malformed.\n\nPlease send the following file to Zanterel for investigation:\n"
             + databaseFile.getFullPathName();
    }

    fileToReveal = databaseFile.getParentDirectory();
    return "The database of presets cannot be created.\n\nCheck that you have write permissions for the following folder:\n"
         + fileToReveal.getFullPathName();
}

void PluginSimpleEditorContent::showMessage (const juce::String& title, const juce::String& text)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, text, "OK",
                                            dynamic_cast<juce::Component*> (this), nullptr);
}

void PluginSimpleEditorContent::revealToUser (const juce::File& file)
{
    file.revealToUser();
}

} // namespace zt
