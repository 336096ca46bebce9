/*
 * Does the start-up work of an editor: the constructor copies newer factory banks into the user
 * database, and one asynchronous update then tells the user what was found. That update goes
 * through the factory database, the user database, the collected notices and the new banks, and
 * calls contentStarted last. Two process-wide flags keep a second editor from repeating the
 * database messages. The wording for the user database comes from a static method that shows
 * nothing itself, while boxes and file manager are reached through virtual methods.
 */
#include "framework_ui/PluginSimpleEditorContent.h"

#include "framework/presets/PresetManager.h"
#include "framework/resources/PluginResources.h"
#include "framework/util/StartupNotices.h"

#include "ProductIdentity.h"

#include <atomic>

namespace zt
{

namespace
{
    // Claimed once per process: a second editor does not repeat a database message.
    std::atomic<int> factoryDatabaseMessageShown { 0 };
    // Separate from the factory flag, so that a message about one database does not use up the
    // message about the other.
    std::atomic<int> userDatabaseMessageShown { 0 };

    bool claimOnce (std::atomic<int>& flag)
    {
        // Only the caller that changes the flag from 0 to 1 gets true. Test and change are one
        // atomic step, so two callers cannot both claim the message.
        int expected = 0;
        return flag.compare_exchange_strong (expected, 1);
    }

    // Null when there is no resources instance or it has no manager, so callers must test the
    // result or pass it through isOpen.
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

    // Both databases must be open, since one is read and the other written. Otherwise newBankCount
    // stays 0 and nothing is announced.
    if (options.updateFromFactory && isOpen (user) && isOpen (factory))
    {
        // Both values are read before the update, which adds banks. Only a database with no banks
        // and user version 0 counts as new: if it receives 12 banks, the count is reset to 0,
        // while one that had 3 banks and receives 2 keeps the 2.
        const auto hadNoBanks = user->getNumBanks() == 0;
        const auto wasNew = hadNoBanks && user->getUserVersion() == 0;

        newBankCount = user->updateFromFactory (*factory, PresetManager::currentVersionCode, true);

        // A newly created database does not announce the banks it receives.
        if (wasNew)
            newBankCount = 0;
    }

    if (core != nullptr)
        core->addListener (this);

    // Deferred because the derived class is not yet constructed here: virtual calls would reach
    // the base versions, and the cast to a component in showMessage would fail.
    triggerAsyncUpdate();
}

PluginSimpleEditorContent::~PluginSimpleEditorContent()
{
    if (core != nullptr)
        core->removeListener (this);

    // An update still pending would otherwise call into a destroyed object.
    cancelPendingUpdate();
}

// Each exchange reads the old claim and clears it in one step.
PluginSimpleEditorContent::ScopedMessageClaimsReset::ScopedMessageClaimsReset()
    : previousFactory (factoryDatabaseMessageShown.exchange (0)),
      previousUser (userDatabaseMessageShown.exchange (0))
{
}

// Puts the old values back whatever was claimed meanwhile. A flag that was 1 is 1 again, and a
// flag that was 0 forgets a message shown during the scope.
PluginSimpleEditorContent::ScopedMessageClaimsReset::~ScopedMessageClaimsReset()
{
    factoryDatabaseMessageShown = previousFactory;
    userDatabaseMessageShown = previousUser;
}

// The core and the state mode are not passed on; every load leads to the same full refresh.
void PluginSimpleEditorContent::stateLoaded (PluginCore*, int)
{
    refreshWidgets (nullptr);
}

void PluginSimpleEditorContent::handleAsyncUpdate()
{
    if (! isOpen (getFactoryDatabase()))
        announceFactoryDatabaseFailure();

    announceUserDatabase();

    for (const auto& notice : StartupNotices::takeAll())
        showMessage (notice.title, notice.text);

    if (newBankCount > 0)
    {
        // Cleared before the box is requested, so a further update does not announce the same
        // banks again and getNewBankCount returns 0 from here on.
        const auto count = newBankCount;
        newBankCount = 0;
        showMessage ("New banks added!", juce::String (count) + " new factory banks have been found and\nhave been added at the bottom of your bank list");
    }

    contentStarted();
}

void PluginSimpleEditorContent::announceFactoryDatabaseFailure()
{
    auto* factory = getFactoryDatabase();
    // Separates a malformed database from a missing one. A null manager, or a folder at that path,
    // counts as missing.
    const auto fileExists = factory != nullptr && factory->getDatabaseFile().existsAsFile();

    const juce::String text = fileExists
        ? "Installation corrupted! The database of factory presets is malformed.\n\nRe-run the installer to fix the problem"
        : "Installation corrupted! The database of factory presets is missing.\n\nRe-run the installer to fix the problem";

    if (claimOnce (factoryDatabaseMessageShown))
        showMessage (QS_PRODUCT_NAME " error", text);
}

void PluginSimpleEditorContent::announceUserDatabase()
{
    auto* resources = PluginResources::getInstance();
    auto* user = getUserDatabase();

    // A user manager can only have come from an existing resources instance, so this test also
    // covers the use of resources below.
    if (user == nullptr)
        return;

    juce::File fileToReveal;
    const auto text = describeUserDatabase (resources->getUserDatabaseReport(), user->getDatabaseFile(), fileToReveal);

    // The text is tested first, so a start with nothing to report does not use up the claim.
    if (text.isNotEmpty() && claimOnce (userDatabaseMessageShown))
    {
        if (fileToReveal != juce::File())
            revealToUser (fileToReveal);

        showMessage (QS_PRODUCT_NAME " error", text);
    }
}

// Builds up to two paragraphs: what was set aside, then the condition the database is in now. Both
// can apply, for example when a damaged file was kept and the new one is locked. A sound database
// with nothing set aside and no failed copy gives an empty string.
juce::String PluginSimpleEditorContent::describeUserDatabase (const PluginResources::UserDatabaseReport& report,
                                                              const juce::File& databaseFile, juce::File& fileToReveal)
{
    using Condition = PresetManager::FileCondition;

    // Reset first, because several branches below leave it alone and the caller's variable may
    // hold an earlier path.
    fileToReveal = juce::File();
    const auto path = databaseFile.getFullPathName();
    juce::StringArray paragraphs;

    if (report.setAside != juce::File())
    {
        const auto aside = report.setAside.getFullPathName();
        // The sentence about a new database is added only when the condition is sound; in the
        // other cases it would contradict the paragraph that follows.
        const juce::String replaced (report.condition == Condition::sound ? "\n\nA new database of presets has taken its place." : "");

        if (report.setAside.isDirectory())
            paragraphs.add ("A folder stood where the database of presets belongs. It has been moved to:\n" + aside + replaced);
        else
            paragraphs.add ("The database of presets was damaged. It has been kept as:\n" + aside + replaced
                            + "\n\nPlease send the damaged file to " QS_MAKER_NAME " for investigation.");
    }

    // There is no default branch, so compilers that check enum switches can point out a condition
    // added later without a text.
    switch (report.condition)
    {
        case Condition::sound:
            if (report.factoryCopyFailed)
                paragraphs.add ("The factory presets could not be copied into your database of presets. "
                                "Check that the disk has free space: they will be added at the next start.");
            break;

        case Condition::missing:
            // There is no file to show, so the folder that should receive it is revealed.
            fileToReveal = databaseFile.getParentDirectory();
            paragraphs.add ("The database of presets cannot be created.\n\nCheck that you have write permissions for the following folder:\n"
                            + fileToReveal.getFullPathName());
            break;

        case Condition::notAFile:
        case Condition::damaged:
            fileToReveal = databaseFile;
            paragraphs.add ("The database of presets is malformed.\n\nPlease send the following file to " QS_MAKER_NAME " for investigation:\n" + path);
            break;

        case Condition::unreadable:
            fileToReveal = databaseFile;
            paragraphs.add ("The database of presets cannot be read:\n" + path
                            + "\n\nCheck that you have read permissions for this file. Your presets are not available until then.");
            break;

        case Condition::readOnly:
            fileToReveal = databaseFile;
            paragraphs.add ("The database of presets cannot be written:\n" + path
                            + "\n\nCheck that you have write permissions for this file and its folder. Your presets are not available until then.");
            break;

        // Here and for a full disk fileToReveal stays empty, so announceUserDatabase shows only
        // the box.
        case Condition::locked:
            paragraphs.add ("The database of presets is in use by another program:\n" + path
                            + "\n\nYour presets will be available as soon as it is free.");
            break;

        case Condition::full:
            paragraphs.add ("There is not enough free disk space to open the database of presets:\n" + path
                            + "\n\nFree some space and start " QS_PRODUCT_NAME " again.");
            break;
    }

    return paragraphs.joinIntoString ("\n\n");
}

void PluginSimpleEditorContent::showMessage (const juce::String& title, const juce::String& text)
{
    // Returns at once, without waiting for the user. The cast goes sideways to the component the
    // derived class also is; if it is none, the result is null and the box has no associated
    // component.
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, text, "OK",
                                            dynamic_cast<juce::Component*> (this), nullptr);
}

void PluginSimpleEditorContent::revealToUser (const juce::File& file)
{
    file.revealToUser();
}

} // namespace zt
