// The preset panel's dialogs: questions, messages and the name prompt, the
// documents read from and written to files, and the clipboard.
#include "framework_ui/PluginPresetManagerComponent.h"

#include "framework/util/Folders.h"
#include "framework/util/NameText.h"
#include "framework/util/SafeXml.h"
#include "framework_ui/PluginPresetManagerComponentLookups.h"
#include "framework_ui/PresetManagerResponder.h"

namespace zt
{
using presetpanel::preferences;

namespace
{
juce::File withDefaultExtension (const juce::File& file, const juce::String& extension)
{
    return file.hasFileExtension ({}) ? file.withFileExtension (extension) : file;
}
} // namespace

bool PluginPresetManagerComponent::askTwoButtons (const juce::String& title, const juce::String& message,
                                                  const juce::String& first, const juce::String& second,
                                                  juce::Component* associated)
{
    juce::Component::SafePointer<PluginPresetManagerComponent> alive (this);
    const auto answer = getResponder().askTwoButtons (title, message, first, second, associated);
    return alive != nullptr && answer;
}

bool PluginPresetManagerComponent::confirm (const juce::String& title, const juce::String& message, juce::Component* associated)
{
    return askTwoButtons (title, message, "Yes", "No", associated != nullptr ? associated : dialogParent);
}

bool PluginPresetManagerComponent::showMessage (const juce::String& title, const juce::String& message)
{
    juce::Component::SafePointer<PluginPresetManagerComponent> alive (this);
    getResponder().showMessage (title, message, "OK", dialogParent);
    return alive != nullptr;
}

bool PluginPresetManagerComponent::showFailedChange (const juce::String& title, const juce::String& message)
{
    if (userManager == nullptr || ! userManager->isOpen() || ! userManager->isWritable())
        return showMessage ("Preset database", "The preset database cannot be changed: it is not open or it is read-only");

    return showMessage (title, message);
}

bool PluginPresetManagerComponent::askForName (juce::String& name, int mode, int kind)
{
    const auto newOne = mode == 1;
    const juce::String what (kind == 0 ? "bank" : "preset");
    auto& look = dialogParent != nullptr ? dialogParent->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();

    std::unique_ptr<juce::AlertWindow> window (look.createAlertWindow ((newOne ? "New " : "Rename ") + what,
                                                                       "Enter a " + juce::String (newOne ? "name for the new " : "new name for the ") + what,
                                                                       {}, {}, {}, juce::MessageBoxIconType::NoIcon, 0, dialogParent));
    window->addTextEditor ("name", name);
    window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    prepareNameField (*window->getTextEditor ("name"), 0);

    juce::Component::SafePointer<PluginPresetManagerComponent> alive (this);
    const auto result = getResponder().runAlertWindow (*window);

    if (alive == nullptr || result != 1)
        return false;

    name = cleanNameText (window->getTextEditorContents ("name")).trim();
    return true;
}

std::unique_ptr<juce::XmlElement> PluginPresetManagerComponent::readDocument (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maxDocumentBytes)
        return nullptr;

    return parseXmlFileSafely (file);
}

std::unique_ptr<juce::XmlElement> PluginPresetManagerComponent::readDocument (const juce::String& text)
{
    if (text.isEmpty() || (juce::int64) text.getNumBytesAsUTF8() > maxDocumentBytes)
        return nullptr;

    return parseXmlSafely (text);
}

juce::String PluginPresetManagerComponent::openFilter (bool forBanks) const
{
    const juce::String own (forBanks ? "*.kfb" : "*.kfp");
    const auto extra = userManager->getExtraFilePattern (forBanks);
    return extra.isNotEmpty() ? own + ";" + extra : own;
}

juce::File PluginPresetManagerComponent::chooseDocumentToOpen (bool forBanks)
{
    juce::Component::SafePointer<PluginPresetManagerComponent> alive (this);
    const auto chosen = getResponder().chooseFileToOpen ("Choose file", lastDialogFolder(), openFilter (forBanks));

    if (alive == nullptr || chosen == juce::File())
        return {};

    rememberDialogFolder (chosen);
    return withDefaultExtension (chosen, forBanks ? ".kfb" : ".kfp");
}

juce::File PluginPresetManagerComponent::lastDialogFolder() const
{
    if (auto* set = preferences())
    {
        const auto path = set->get (PluginResources::lastDialogDirectoryId).toString();

        if (juce::File::isAbsolutePath (path))
            return juce::File (path);
    }

    return getUserDesktopFolder();
}

void PluginPresetManagerComponent::rememberDialogFolder (const juce::File& chosenFile)
{
    if (auto* set = preferences())
        set->set (PluginResources::lastDialogDirectoryId, chosenFile.getParentDirectory().getFullPathName(), 1000, true);
}

bool PluginPresetManagerComponent::writeDocument (std::unique_ptr<juce::XmlElement> document, const juce::String& defaultName,
                                                  const juce::String& extension)
{
    if (document == nullptr)
        return false;

    const auto name = fileNameForName (defaultName, "Untitled");

    juce::Component::SafePointer<PluginPresetManagerComponent> alive (this);
    const auto chosen = getResponder().chooseFileToSave ("Choose destination file",
                                                        lastDialogFolder().getChildFile (name + extension), "*" + extension);

    if (alive == nullptr || chosen == juce::File())
        return false;

    rememberDialogFolder (chosen);
    const auto file = withDefaultExtension (chosen, extension);

    // The chooser gives no overwrite warning of its own, and a write that
    // failed silently would look like a finished export: ask, and report.
    if (file.exists()
         && ! askTwoButtons ("File exists", "\"" + file.getFullPathName() + "\" already exists. Do you want to replace it?",
                             "Replace", "Cancel", dialogParent))
        return false;

    if (document->writeTo (file))
        return true;

    showMessage ("Export failed", "\"" + file.getFullPathName() + "\" could not be written");
    return false;
}

bool PluginPresetManagerComponent::putOnClipboard (const juce::XmlElement* document)
{
    if (document == nullptr)
        return false;

    const auto text = document->toString();
    juce::SystemClipboard::copyTextToClipboard (text);
    // The source may only go once its copy is really there.
    return juce::SystemClipboard::getTextFromClipboard() == text;
}

} // namespace zt
