// The preset panel's context menus on rows and list backgrounds.
#include "framework_ui/PluginPresetManagerComponent.h"

#include "framework_ui/PresetManagerResponder.h"

namespace zt
{
namespace
{
// Items of the bank row menu; factory banks are offered from these bases up.
enum BankMenuItem
{
    bankRename = 1,
    bankCreate,
    bankDelete,
    bankCopy,
    bankCut,
    bankPaste,
    bankImport,
    bankExport,
    bankFromFactoryBase = 1000,
    bankRestoreBase = 2000
};
} // namespace

juce::PopupMenu::Options PluginPresetManagerComponent::menuOptions() const
{
    return juce::PopupMenu::Options().withMousePosition();
}

juce::PopupMenu PluginPresetManagerComponent::createMenu() const
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (menuLookAndFeel != nullptr ? menuLookAndFeel : &getLookAndFeel());
    return menu;
}

int PluginPresetManagerComponent::runMenu (const juce::PopupMenu& menu)
{
    juce::Component::SafePointer<PluginPresetManagerComponent> alive (this);
    const auto result = getResponder().showMenu (menu, menuOptions());
    return alive != nullptr ? result : 0;
}

void PluginPresetManagerComponent::addImportAndPasteItems (juce::PopupMenu& menu)
{
    menu.addItem (2, "Import from file");
    menu.addSeparator();
    menu.addItem (1, "Paste", juce::SystemClipboard::getTextFromClipboard().isNotEmpty());
}

void PluginPresetManagerComponent::addFactoryBankItems (juce::PopupMenu& menu, int firstId, const juce::String& prefix) const
{
    for (int i = 0; i < factoryManager->getNumBanks(); ++i)
        menu.addItem (firstId + i, prefix + factoryManager->getBankName (i), factoryManager->isBankAllowed (i));
}

void PluginPresetManagerComponent::addCreateItems (juce::PopupMenu& menu, int emptyBankId, int firstFactoryId) const
{
    if (! hasFactoryBanks())
    {
        menu.addItem (emptyBankId, "Create new");
        return;
    }

    auto submenu = createMenu();
    submenu.addItem (emptyBankId, "Empty bank");
    submenu.addSeparator();
    addFactoryBankItems (submenu, firstFactoryId, "From factory bank: ");
    menu.addSubMenu ("Create new...", submenu);
}

void PluginPresetManagerComponent::bankRowMenu (int bank, bool altHeld)
{
    auto menu = createMenu();
    menu.addItem (bankRename, "Rename");
    menu.addSeparator();
    addCreateItems (menu, bankCreate, bankFromFactoryBase);
    menu.addItem (bankDelete, "Delete");

    if (hasFactoryBanks())
    {
        auto restore = createMenu();
        addFactoryBankItems (restore, bankRestoreBase, {});
        menu.addSubMenu ("Restore from factory bank...", restore);
    }

    menu.addSeparator();
    menu.addItem (bankCopy, "Copy");
    menu.addItem (bankCut, "Cut");
    menu.addItem (bankPaste, "Paste", juce::SystemClipboard::getTextFromClipboard().isNotEmpty());
    menu.addSeparator();
    menu.addItem (bankImport, "Import from file");
    menu.addItem (bankExport, altHeld ? "Export to file (inline XML)" : "Export to file");

    juce::Component::SafePointer<PluginPresetManagerComponent> alive (this);

    getResponder().showMenuAsync (menu, menuOptions(), [alive, bank, altHeld] (int result)
    {
        auto* panel = alive.getComponent();

        if (panel == nullptr || result == 0)
            return;

        const auto enabled = panel->isBankEnabled (bank);
        const auto ifEnabled = [panel, bank, enabled] (auto&& action)
        {
            if (enabled)
                action();
            else
                panel->disabledBankActivated (bank);
        };

        switch (result)
        {
            case bankRename:  ifEnabled ([&] { panel->renameBank (bank); }); break;
            case bankCreate:  panel->newBank (bank); break;
            case bankDelete:  panel->deleteBank (bank, true); break;
            case bankCopy:    ifEnabled ([&] { panel->copyBank (bank, false); }); break;
            case bankCut:     ifEnabled ([&] { panel->copyBank (bank, true); }); break;
            case bankPaste:   panel->pasteBank (bank); break;
            case bankImport:  panel->importBankFromFile (bank); break;
            case bankExport:  ifEnabled ([&] { panel->exportBank (bank, altHeld); }); break;
            default:
                if (result >= bankRestoreBase)
                    ifEnabled ([&] { panel->restoreBankFromFactory (bank, result - bankRestoreBase); });
                else if (result >= bankFromFactoryBase)
                    panel->newBankFromFactory (bank, result - bankFromFactoryBase);
                break;
        }
    });
}

void PluginPresetManagerComponent::bankBackgroundMenu()
{
    auto menu = createMenu();
    addCreateItems (menu, 3, 4);
    addImportAndPasteItems (menu);

    const auto result = runMenu (menu);

    switch (result)
    {
        case 0: break;
        case 1: pasteBank (-1); break;
        case 2: importBankFromFile (-1); break;
        case 3: newBank (-1); break;
        default: newBankFromFactory (-1, result - 4); break;
    }
}

void PluginPresetManagerComponent::presetBackgroundMenu()
{
    auto menu = createMenu();
    addImportAndPasteItems (menu);

    const auto result = runMenu (menu);

    if (result == 1)
        pastePreset (getCurrentBank(), -1);
    else if (result == 2)
        importPresetFromFile (getCurrentBank(), -1);
}

void PluginPresetManagerComponent::presetRowMenu (int bank, int slot, bool altHeld)
{
    const auto empty = userManager->isPresetEmpty (bank, slot);
    const auto fixed = hasFixedSlotCount();

    auto menu = createMenu();
    menu.addItem (1, "Rename", ! empty);
    menu.addSeparator();
    menu.addItem (5, "Load", ! empty);
    menu.addItem (6, "Save");

    if (! fixed)
        menu.addItem (7, "Insert");

    menu.addItem (8, fixed ? "Clear" : "Delete", ! fixed || ! empty);
    menu.addSeparator();
    menu.addItem (2, "Copy", ! empty);
    menu.addItem (3, "Cut", ! empty);
    menu.addItem (4, "Paste", juce::SystemClipboard::getTextFromClipboard().isNotEmpty());
    menu.addSeparator();
    menu.addItem (9, "Import from file");
    menu.addItem (10, altHeld ? "Export to file (inline XML)" : "Export to file", ! empty);

    const auto result = runMenu (menu);

    switch (result)
    {
        case 1:  renamePreset (bank, slot); break;
        case 2:  copyPreset (bank, slot, false); break;
        case 3:  copyPreset (bank, slot, true); break;
        case 4:  pastePreset (bank, slot); break;
        case 5:  loadPreset (bank, slot); break;
        case 6:  savePresetToSlot (bank, slot); break;
        case 7:  insertPreset (bank, slot); break;
        case 8:  clearOrDeletePreset (bank, slot, true); break;
        case 9:  importPresetFromFile (bank, slot); break;
        case 10: exportPreset (bank, slot, altHeld); break;
        default: break;
    }
}

} // namespace zt
