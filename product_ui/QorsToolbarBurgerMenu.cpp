// The toolbar's burger menu: the version, the manual, preferences, audio
// settings, the two folders, scribbles, the state through the clipboard and
// preset files. The menu and the file choosers do not wait: their actions
// run later and reach the toolbar through a safe pointer, which is empty
// when the editor has closed meanwhile.
#include "product_ui/QorsToolbar.h"

#include "engine/product/QorsCore.h"
#include "engine/product/QorsResources.h"
#include "framework/core/PluginSetup.h"
#include "framework/params/PluginCatalog.h"
#include "framework/resources/PluginResources.h"
#include "framework/resources/PreferencesSet.h"
#include "framework/standalone/PluginStandaloneWindow.h"
#include "framework/util/NameText.h"
#include "framework/util/SafeXml.h"
#include "framework/util/SystemLauncher.h"
#include "framework_ui/SnowWhiteTheme.h"
#include "product_ui/QorsEditor.h"
#include "product_ui/QorsModalResponder.h"
#include "product_ui/QorsPopupMenuLookAndFeel.h"

#include <map>
#include <set>

namespace
{
    /** Larger pasted texts and preset files are refused unread: a state of
        this product is a few kilobytes. */
    constexpr juce::int64 maxDocumentSize = 1 << 20;

    constexpr juce::uint32 audioSettingsBackground = 0xfff1f0ed;
    constexpr float newScribbleHeight = 29.5f;
    const char* const presetFileExtension = ".kfp";

    juce::String quoted (const juce::String& text)
    {
        return "\"" + text + "\"";
    }

    zt::PluginResources* getResources()
    {
        return zt::PluginResources::getInstance();
    }

    /** A state document of an effect this product knows, checked before anything loads it. */
    bool isStateOfThisProduct (const juce::XmlElement& state)
    {
        auto* resources = getResources();
        auto* catalog = resources != nullptr ? resources->getCatalog() : nullptr;
        auto* effect = state.getChildByName ("effect");

        return catalog != nullptr && state.hasTagName ("setup") && effect != nullptr
            && effect->hasAttribute ("id") && catalog->hasEffect (effect->getStringAttribute ("id"));
    }

    /** The state a preset document holds, when it is one of this product's. */
    bool holdsStateOfThisProduct (const zt::PresetManager::PresetDocument& document)
    {
        if (! document.valid || document.content.isEmpty() || document.content.getSize() > (size_t) maxDocumentSize)
            return false;

        const auto state = zt::getXmlFromBinarySafely (document.content.getData(), (int) document.content.getSize());
        return state != nullptr && isStateOfThisProduct (*state);
    }

    /** The paths that failed, the first few whole, then how many more. */
    juce::String listOfFailures (const juce::StringArray& paths)
    {
        constexpr int shown = 5;
        juce::StringArray lines;

        for (int i = 0; i < juce::jmin (shown, paths.size()); ++i)
            lines.add (paths[i]);

        if (paths.size() > shown)
            lines.add ("and " + juce::String (paths.size() - shown) + " more");

        return lines.joinIntoString ("\n");
    }

    /** name, or "name (2)", "name (3)", ... : the first that is not taken yet. */
    juce::String firstFreeName (const juce::String& name, const std::set<juce::String>& taken)
    {
        auto candidate = name;

        for (int i = 2; taken.count (candidate.toLowerCase()) > 0; ++i)
            candidate = name + " (" + juce::String (i) + ")";

        return candidate;
    }
} // namespace

void QorsToolbar::popupBurgerMenu_()
{
    auto* core = getCore();
    auto* resources = getResources();

    if (core == nullptr || resources == nullptr)
        return;

    // The modifiers are read once, now: Alt, or Shift where the window manager takes Alt-clicks.
    const auto extra = areExtraItemsWanted();
    const juce::Component::SafePointer<QorsToolbar> safe (this);
    const auto action = [safe] (void (QorsToolbar::*method)())
    {
        return [safe, method]
        {
            if (auto* toolbar = safe.getComponent())
                (toolbar->*method)();
        };
    };

    auto& look = QorsPopupMenuLookAndFeel::getInstance();
    juce::PopupMenu menu;
    menu.setLookAndFeel (&look);
    menu.addItem ("Ver. " + core->getVersionDescription (extra), action (&QorsToolbar::copyVersion));

    // An opener that fails says so and names the place, which the user can then open by hand.
    const auto open = [safe] (const juce::File& place, const juce::String& what)
    {
        return [safe, place, what]
        {
            zt::openWithDefaultHandler (place, [safe, place, what]
            {
                if (auto* toolbar = safe.getComponent())
                    toolbar->tellOpenFailed (place, what);
            });
        };
    };

    if (manualFile != juce::File())
        menu.addItem ("Manual", open (manualFile, "the manual"));

    if (auto* window = editor.getPreferencesWindow())
        menu.addItem ("Preferences", true, window->isVisible(), action (&QorsToolbar::togglePreferences));

    menu.addItem ("Audio settings", action (&QorsToolbar::showAudioSettings));

    if (extra)
    {
        menu.addItem ("Reveal user data files", open (resources->getUserFolder(), "the folder of your data files"));
        // The installed data folder: the program's own folder holds only the
        // binary on Linux, while the data beside it is what a user looks for.
        menu.addItem ("Reveal application folder", open (resources->getSystemFolder(), "the application folder"));
    }

    menu.addItem ("Add Scribble", editor.areScribblesShown(), false, action (&QorsToolbar::addScribble));
    menu.addSeparator();
    menu.addItem ("Copy current state", action (&QorsToolbar::copyState));

    // Read now: the paste loads what the clipboard held when the menu opened.
    const std::shared_ptr<const juce::XmlElement> pasteable = readPasteableState();
    menu.addItem ("Paste current state", pasteable != nullptr, false, [safe, pasteable]
    {
        if (auto* toolbar = safe.getComponent(); toolbar != nullptr && pasteable != nullptr)
            toolbar->pasteState (*pasteable);
    });

    if (editor.getOptions().importExport)
    {
        menu.addSeparator();
        juce::PopupMenu exportMenu;
        exportMenu.setLookAndFeel (&look);
        exportMenu.addItem ("Current state", action (&QorsToolbar::exportCurrentState));
        exportMenu.addItem ("All presets", action (&QorsToolbar::exportAllPresets));
        menu.addSubMenu ("Export...", exportMenu);
        menu.addItem ("Import preset(s)", action (&QorsToolbar::importPresets));
    }

    QorsModalResponder::getCurrent().showMenuAsync (menu, juce::PopupMenu::Options().withTargetComponent (&burgerButton));
}

//==============================================================================
void QorsToolbar::copyVersion()
{
    auto* core = getCore();

    if (core == nullptr)
        return;

    juce::SystemClipboard::copyTextToClipboard (core->getName() + " " + core->getVersionDescription (true));
    auto window = makeAlertWindow ("Copied to the clipboard", "Version information has been copied to the clipboard");
    window->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    QorsModalResponder::getCurrent().showAlertWindowAsync (std::move (window));
}

void QorsToolbar::tellOpenFailed (const juce::File& place, const juce::String& what)
{
    const auto opener = place.isDirectory() ? "file manager" : "program for this type of file";
    auto window = makeAlertWindow ("Cannot open", "No " + juce::String (opener) + " could open " + what + " (xdg-open failed). "
                                                  "You can open it by hand:\n" + quoted (place.getFullPathName()));
    window->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    QorsModalResponder::getCurrent().showAlertWindowAsync (std::move (window));
}

void QorsToolbar::togglePreferences()
{
    if (auto* window = editor.getPreferencesWindow())
    {
        window->setVisible (! window->isVisible());
        window->toFront (false);
    }
}

void QorsToolbar::showAudioSettings()
{
    // Inside a plug-in host there is no standalone window, and nothing to show.
    if (auto* window = findParentComponentOfClass<zt::PluginStandaloneWindow>())
    {
        window->dialogBackgroundColour = juce::Colour (audioSettingsBackground);
        window->showAudioSettingsDialog (&editor, &zt::SnowWhiteTheme::getInstance());
    }
}

void QorsToolbar::addScribble()
{
    auto* core = getCore();

    if (core == nullptr)
        return;

    const auto area = editor.getContentArea();
    core->addScribble ("New scribble", area.getX() + area.getWidth() / 2, area.getY() + area.getHeight() / 2, true, newScribbleHeight);
}

//==============================================================================
void QorsToolbar::copyState()
{
    auto* core = getCore();
    auto* processor = core != nullptr ? core->getProcessorForHost() : nullptr;

    if (processor == nullptr)
        return;

    juce::MemoryBlock blob;
    processor->getStateInformation (blob);

    if (const auto state = zt::getXmlFromBinarySafely (blob.getData(), (int) blob.getSize()))
        juce::SystemClipboard::copyTextToClipboard (state->toString());
}

std::unique_ptr<juce::XmlElement> QorsToolbar::readPasteableState()
{
    // On X11 a read from another program's clipboard can take a moment; it happens once, here.
    const auto text = juce::SystemClipboard::getTextFromClipboard();

    if (text.isEmpty() || (juce::int64) text.getNumBytesAsUTF8() > maxDocumentSize)
        return {};

    auto state = zt::parseXmlSafely (text);

    if (state == nullptr || ! isStateOfThisProduct (*state))
        return nullptr;

    // Text means nothing to a state, and the host blob's writer that the paste
    // goes through crashes on an element that follows text.
    zt::removeTextElements (*state);
    return state;
}

void QorsToolbar::pasteState (const juce::XmlElement& state)
{
    auto* core = getCore();
    auto* processor = core != nullptr ? core->getProcessorForHost() : nullptr;

    if (processor == nullptr)
        return;

    if (! confirmLosingChanges ("Pasting a new state will discard unsaved changes. Continue?"))
        return;

    // Exactly as a host restores its state.
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (state, blob);
    processor->setStateInformation (blob.getData(), (int) blob.getSize());
}

//==============================================================================
juce::File QorsToolbar::getImportExportFolder() const
{
    auto* resources = getResources();
    auto* preferences = resources != nullptr ? resources->getPreferences() : nullptr;
    const auto path = preferences != nullptr ? preferences->get (QorsResources::importExportDirectoryId).toString() : juce::String();

    // Only an absolute path names a folder; anything else would be taken relative to the working folder.
    if (juce::File::isAbsolutePath (path) && juce::File (path).isDirectory())
        return juce::File (path);

    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

void QorsToolbar::rememberImportExportFolder (const juce::File& folder)
{
    if (auto* resources = getResources())
        if (auto* preferences = resources->getPreferences())
            preferences->setAndSave (QorsResources::importExportDirectoryId, folder.getFullPathName(), true, true);
}

void QorsToolbar::launchFileChooser (const juce::String& title, const juce::File& start, const juce::String& filters, int chooserFlags,
                                     std::function<void (const juce::Array<juce::File>&)> onChosen)
{
    // The editor stays usable while a chooser is open: a second one waits for the first.
    if (choosingFiles)
        return;

    choosingFiles = true;
    const juce::Component::SafePointer<QorsToolbar> safe (this);

    QorsModalResponder::getCurrent().launchFileChooser (fileChooser, { title, start, filters, chooserFlags },
                                                        [safe, onChosen = std::move (onChosen)] (const juce::Array<juce::File>& chosen)
    {
        auto* toolbar = safe.getComponent();

        if (toolbar == nullptr)
            return;

        toolbar->choosingFiles = false;

        // Released here, inside its own callback, which the chooser handed over as a copy.
        toolbar->fileChooser.reset();

        if (! chosen.isEmpty())
            onChosen (chosen);
    });
}

void QorsToolbar::exportCurrentState()
{
    auto* core = getCore();
    auto* setup = core != nullptr ? core->getCurrentSetup() : nullptr;

    if (setup == nullptr || userPresets == nullptr)
        return;

    auto name = setup->getSourcePresetName();

    if (name.isEmpty())
        name = "Untitled";

    if (core->isDirty())
        name << " (modified)";

    const auto fileName = zt::fileNameForName (name, "Untitled") + presetFileExtension;
    const auto chooserFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                     | juce::FileBrowserComponent::warnAboutOverwriting;

    launchFileChooser ("Choose destination file", getImportExportFolder().getChildFile (fileName), "*.kfp", chooserFlags,
                       [this] (const juce::Array<juce::File>& chosen)
    {
        const auto file = chosen.getFirst();
        auto* currentCore = getCore();

        if (currentCore == nullptr || userPresets == nullptr)
            return;

        rememberImportExportFolder (file.getParentDirectory());

        zt::PresetManager::PresetDocument document;
        document.name = file.getFileNameWithoutExtension();
        currentCore->saveStateToBinary (zt::PluginCore::presetStateMode, document.content);
        document.productName = userPresets->getProductName();
        document.valid = true;

        // The state as the base64 "content" attribute, as every preset file holds it.
        const auto xml = zt::PresetManager::createPresetXml (document, false);

        if (xml == nullptr || file.isDirectory() || ! xml->writeTo (file))
            showMessage_ ("Save error", "Unable to write to " + quoted (file.getFullPathName()), "OK");
    });
}

void QorsToolbar::exportAllPresets()
{
    auto* core = getCore();
    auto* setup = core != nullptr ? core->getCurrentSetup() : nullptr;

    if (setup == nullptr || userPresets == nullptr)
        return;

    if (setup->getSourcePresetId().isNotEmpty() && core->isDirty())
    {
        if (! confirm ("Export all presets", "Pending changes must be saved. Proceed?", "Yes, save then export", "Cancel"))
            return;

        const juce::Component::SafePointer<QorsToolbar> safe (this);
        performPresetSave_();

        if (safe == nullptr)
            return;
    }

    launchFileChooser ("Choose destination directory", getImportExportFolder(), {},
                       juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                       [this] (const juce::Array<juce::File>& chosen)
    {
        const auto folder = chosen.getFirst();

        if (! folder.isDirectory() || userPresets == nullptr)
            return;

        rememberImportExportFolder (folder);

        // One folder per bank, so same-named presets of two banks never meet;
        // names a bank or this export has used already get a number.
        const juce::Component::SafePointer<QorsToolbar> safe (this);
        std::set<juce::String> bankFolders;
        juce::StringArray failed;

        for (int bank = 0; bank < userPresets->getNumBanks(); ++bank)
        {
            const auto bankName = firstFreeName (zt::fileNameForName (userPresets->getBankName (bank), "Bank " + juce::String (bank + 1)), bankFolders);
            bankFolders.insert (bankName.toLowerCase());
            const auto bankFolder = folder.getChildFile (bankName);
            std::set<juce::String> written;

            for (int slot = 0; slot < userPresets->getNumPresets (bank); ++slot)
            {
                // An empty slot has no document to write.
                if (userPresets->isPresetEmpty (bank, slot))
                    continue;

                const auto xml = userPresets->exportPresetXml (bank, slot, false);
                const auto base = zt::fileNameForName (userPresets->getPresetName (bank, slot), "Untitled");
                const auto file = bankFolder.getChildFile (firstFreeName (base, written) + presetFileExtension);
                written.insert (file.getFileNameWithoutExtension().toLowerCase());

                if (file.exists())
                {
                    const auto overwrite = askYesNo_ ("Export preset", "File " + quoted (file.getFileName()) + " exists.\nOverwrite?", "Yes", "No");

                    if (safe == nullptr)
                        return;

                    if (! overwrite)
                        continue;
                }

                if (xml == nullptr || ! bankFolder.createDirectory() || file.isDirectory() || ! xml->writeTo (file))
                    failed.add (quoted (file.getFullPathName()));
            }
        }

        if (! failed.isEmpty())
            showMessage_ ("Save error", "Unable to write to " + listOfFailures (failed), "OK");
    });
}

void QorsToolbar::importPresets()
{
    const auto chooserFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                     | juce::FileBrowserComponent::canSelectMultipleItems;

    launchFileChooser ("Choose preset files to import", getImportExportFolder(), "*.kfp", chooserFlags, [this] (const juce::Array<juce::File>& chosen)
    {
        if (userPresets == nullptr)
            return;

        rememberImportExportFolder (chosen.getFirst().getParentDirectory());
        const juce::Component::SafePointer<QorsToolbar> safe (this);

        // Every file left out is named with its reason, in one message at the end.
        juce::StringArray leftOut, renamed;
        const auto leaveOut = [&leftOut] (const juce::File& file, const juce::String& reason)
        {
            leftOut.add (quoted (file.getFileName()) + ": " + reason);
        };

        for (const auto& file : chosen)
        {
            if (file.isDirectory())
            {
                leaveOut (file, "a folder, not a preset file");
                continue;
            }

            if (! file.existsAsFile())
            {
                leaveOut (file, "not found");
                continue;
            }

            if (file.getSize() > maxDocumentSize)
            {
                leaveOut (file, "too large for a preset file");
                continue;
            }

            if (file.getSize() == 0)
            {
                leaveOut (file, "empty");
                continue;
            }

            auto xml = zt::parseXmlFileSafely (file);

            if (xml == nullptr)
            {
                leaveOut (file, "damaged or not a preset file");
                continue;
            }

            const auto otherProduct = xml->hasTagName ("preset") && xml->hasAttribute ("product_name")
                                   && xml->getStringAttribute ("product_name") != userPresets->getProductName();
            auto document = userPresets->parsePresetXml (std::move (xml), file.getFileNameWithoutExtension());

            // Another product's preset, or one whose state this product does not know, is refused whole.
            if (! document.valid)
            {
                leaveOut (file, otherProduct ? "a preset of another product" : "damaged or not a preset file");
                continue;
            }

            if (! holdsStateOfThisProduct (document))
            {
                leaveOut (file, "holds no state of " + userPresets->getProductName());
                continue;
            }

            // The name keeps the rules of a typed one; a name of control
            // characters alone would leave a nameless preset: the file names it then.
            const auto given = document.name.trim();
            juce::String why;
            document.name = makePresetName_ (given);

            if (document.name.isEmpty())
            {
                document.name = makePresetName_ (file.getFileNameWithoutExtension());
                why = "its name held no characters that names can hold";

                if (document.name.isEmpty())
                    document.name = "Untitled";
            }
            else if (zt::cleanNameText (given).trim().length() > maxPresetNameLength)
            {
                why = "its name was longer than " + juce::String (maxPresetNameLength) + " characters";
            }
            else if (document.name != given)
            {
                why = "its name held characters that names cannot hold";
            }

            if (document.name.equalsIgnoreCase (QorsCore::initialPresetName))
            {
                document.name << " (imported)";
                why = quoted (QorsCore::initialPresetName) + " is a reserved name";
            }

            // Each insertion rebuilds the map, so the next file sees this one.
            auto slot = presetIndexMap.findSlot (document.name);

            if (slot >= 0)
            {
                const auto replace = askYesNo_ ("Import preset", "Replace existing preset " + quoted (document.name), "Yes", "No");

                if (safe == nullptr)
                    return;

                if (! replace)
                    continue;

                // Looked up again: the database may have changed during the question.
                slot = presetIndexMap.findSlot (document.name);
            }

            if (! userPresets->writePreset (slot < 0, 0, slot, document, true))
                leaveOut (file, "could not be stored in the preset database");
            else if (why.isNotEmpty())
                renamed.add (quoted (file.getFileName()) + " as " + quoted (document.name) + " (" + why + ")");
        }

        // One message at the end: what was left out, then what came in under another name.
        juce::StringArray parts;

        if (! leftOut.isEmpty())
            parts.add ("These files were not imported:\n" + listOfFailures (leftOut));

        if (! renamed.isEmpty())
            parts.add ("These presets were imported under another name:\n" + listOfFailures (renamed));

        if (! parts.isEmpty())
            showMessage_ (leftOut.isEmpty() ? "Import" : "Import error", parts.joinIntoString ("\n\n"), "OK");
    });
}
