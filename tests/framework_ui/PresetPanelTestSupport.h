#pragma once

// The preset manager panel on a started core of the editor tests' product,
// with a responder that answers every box, menu, name prompt and file
// chooser from a script and records what it was asked.
#include "framework/core/PluginCore.h"
#include "framework/presets/PresetManager.h"
#include "framework/resources/PluginResources.h"
#include "framework_ui/BankListBox.h"
#include "framework_ui/PluginPresetManagerComponent.h"
#include "framework_ui/PresetListBox.h"
#include "framework_ui/PresetManagerResponder.h"
#include "tests/framework_ui/CarerTestSetup.h"
#include "tests/framework_ui/PluginEditorComponentTestSupport.h"
#include "tests/support/ClipboardTurn.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace qs::test
{
/** Answers from queues; an empty queue answers "No", "Cancel", a dismissed
    menu or a cancelled chooser. Every question lands in the log as
    "kind:title" (menus as "menu:" and their item texts). */
class ScriptedPanelResponder : public zt::PresetManagerResponder
{
public:
    bool askTwoButtons (const juce::String& title, const juce::String& message, const juce::String& first,
                        const juce::String&, juce::Component*) override
    {
        log.add ("ask:" + title);
        lastMessage = message;
        runDuring();
        const auto answer = ! answers.empty() && answers.front();

        if (! answers.empty())
            answers.pop_front();

        lastFirstButton = first;
        return answer;
    }

    void showMessage (const juce::String& title, const juce::String& message, const juce::String&, juce::Component*) override
    {
        log.add ("message:" + title);
        lastMessage = message;
        runDuring();
    }

    int runAlertWindow (juce::AlertWindow& window) override
    {
        log.add ("name:" + window.getName());
        proposedName = window.getTextEditorContents ("name");
        runDuring();

        if (names.empty())
            return 0;

        if (auto* editor = window.getTextEditor ("name"))
            editor->setText (names.front());

        names.pop_front();
        return 1;
    }

    int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options&) override
    {
        recordMenu (menu);
        runDuring();
        return takeMenuChoice();
    }

    void showMenuAsync (const juce::PopupMenu& menu, const juce::PopupMenu::Options&, std::function<void (int)> callback) override
    {
        recordMenu (menu);
        const auto choice = takeMenuChoice();
        juce::MessageManager::callAsync ([callback, choice] { callback (choice); });
    }

    juce::File chooseFileToOpen (const juce::String& title, const juce::File&, const juce::String& patterns) override
    {
        log.add ("open:" + title);
        lastPatterns = patterns;
        runDuring();
        return takeFile();
    }

    juce::File chooseFileToSave (const juce::String& title, const juce::File& initialFile, const juce::String& patterns) override
    {
        log.add ("save:" + title);
        lastPatterns = patterns;
        proposedFile = initialFile;
        runDuring();
        return takeFile();
    }

    /** The menu's item texts, "-" for separators, submenus in brackets; disabled items end in "~". */
    static juce::String describe (const juce::PopupMenu& menu)
    {
        juce::StringArray items;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            if (item.isSeparator)
                items.add ("-");
            else if (item.subMenu != nullptr)
                items.add (item.text + "[" + describe (*item.subMenu) + "]");
            else
                items.add (item.text + (item.isEnabled ? "" : "~"));
        }

        return items.joinIntoString ("|");
    }

    std::deque<bool> answers;
    std::deque<juce::String> names;
    std::deque<int> menuChoices;
    std::deque<juce::File> files;
    /** Runs inside every box, menu and prompt once, then is cleared. */
    std::function<void()> during;

    juce::StringArray log;
    juce::String lastMessage, lastFirstButton, proposedName, lastPatterns, lastMenu;
    juce::File proposedFile;

private:
    void recordMenu (const juce::PopupMenu& menu)
    {
        lastMenu = describe (menu);
        log.add ("menu:" + lastMenu);
    }

    int takeMenuChoice()
    {
        if (menuChoices.empty())
            return 0;

        const auto choice = menuChoices.front();
        menuChoices.pop_front();
        return choice;
    }

    juce::File takeFile()
    {
        if (files.empty())
            return {};

        auto file = files.front();
        files.pop_front();
        return file;
    }

    void runDuring()
    {
        if (auto call = std::exchange (during, nullptr))
            call();
    }
};

/** A panel on the user database of a core whose resources have the given slots per bank (0: free slots). */
class PresetPanelTest : public ::testing::Test
{
protected:
    explicit PresetPanelTest (int slotsPerBank = 0)
        : slots (slotsPerBank), core (createStartedCore())
    {
        user = zt::PluginResources::getInstance()->getUserPresetManager();
        factory = zt::PluginResources::getInstance()->getFactoryPresetManager();
    }

    ~PresetPanelTest() override
    {
        panel.reset();
        juce::SystemClipboard::copyTextToClipboard ({});
    }

    CarerTestSetup& setup() { return *dynamic_cast<CarerTestSetup*> (core->getCurrentSetup()); }

    /** Builds (or builds again) the panel, 200 x 300 unless told otherwise. */
    zt::PluginPresetManagerComponent& makePanel (int width = 200, int height = 300)
    {
        panel.reset();
        panel = std::make_unique<zt::PluginPresetManagerComponent> ("panel", core.get(), 0);
        panel->setResponder (&responder);
        panel->setSize (width, height);
        return *panel;
    }

    /** A bank at the end with presets of those names holding the current state; "" leaves a slot empty. */
    int addBank (const juce::String& name, const juce::StringArray& presets)
    {
        const auto bank = user->getNumBanks();
        EXPECT_TRUE (user->insertBank (bank, name, {}, true));

        for (int slot = 0; slot < presets.size(); ++slot)
        {
            if (user->getSlotsPerBank() <= 0)
            {
                EXPECT_TRUE (user->insertEmptyPreset (bank, slot, true));
            }

            if (presets[slot].isNotEmpty())
            {
                EXPECT_EQ (core->storePreset (*user, bank, slot, presets[slot]), juce::String());
            }
        }

        // Storing made the last preset the current one; the tests choose that themselves.
        core->setSourceNames ({}, {}, {}, true);
        return bank;
    }

    /** "A,B": the bank names in order. */
    std::string banks() const
    {
        juce::StringArray names;

        for (int bank = 0; bank < user->getNumBanks(); ++bank)
            names.add (user->getBankName (bank));

        return names.joinIntoString (",").toStdString();
    }

    /** "a,-,c": the presets of a bank, "-" for an empty slot, "*" after a name whose flag bit 0 is set. */
    std::string presets (int bank) const
    {
        juce::StringArray names;

        for (int slot = 0; slot < user->getNumPresets (bank); ++slot)
            names.add (user->isPresetEmpty (bank, slot) ? juce::String ("-")
                                                        : user->getPresetName (bank, slot) + ((user->getPresetFlag (bank, slot) & 1) != 0 ? "*" : ""));

        return names.joinIntoString (",").toStdString();
    }

    zt::ListBoxModelProxy& bankModel() { return *dynamic_cast<zt::ListBoxModelProxy*> (panel->getBankListBox().getModel()); }
    zt::ListBoxModelProxy& presetModel() { return *dynamic_cast<zt::ListBoxModelProxy*> (panel->getPresetListBox().getModel()); }

    int selectedBankRow() const { return panel->getBankListBox().getSelectedRow(); }
    int selectedPresetRow() const { return panel->getPresetListBox().getSelectedRow(); }

    /** A preset document of this product, as a file in the test's folder. */
    juce::File presetFile (const juce::String& fileName, const juce::String& presetName)
    {
        zt::PresetManager::PresetDocument document;
        document.name = presetName;
        document.productName = user->getProductName();
        juce::MemoryBlock state;
        core->saveStateToBinary (zt::PluginCore::presetStateMode, state);
        document.content = state;
        auto file = files.getChildFile (fileName);
        zt::PresetManager::createPresetXml (document, false)->writeTo (file);
        return file;
    }

    /** A bank document of this product with presets of those names, as a file. */
    juce::File bankFile (const juce::String& fileName, const juce::String& bankName, const juce::StringArray& presetNames)
    {
        juce::XmlElement bank ("bank");
        bank.setAttribute ("manager_format_version", 1);
        bank.setAttribute ("name", bankName);
        bank.setAttribute ("product_name", user->getProductName());

        for (int i = 0; i < presetNames.size(); ++i)
        {
            auto preset = juce::parseXML (presetFile ("tmp.kfp", presetNames[i]));
            preset->setAttribute ("index", i);
            bank.addChildElement (preset.release());
        }

        auto file = files.getChildFile (fileName);
        bank.writeTo (file);
        return file;
    }

    // Menus read the clipboard and the tests copy to it: first in, last out.
    ClipboardTurn clipboardTurn;
    EditorTestFolders folders;
    TemporaryFolder files { "qs_panel_files" };
    PresetSlotsForNextResources slots;
    std::unique_ptr<zt::PluginCore> core;
    zt::PresetManager* user = nullptr;
    zt::PresetManager* factory = nullptr;
    ScriptedPanelResponder responder;
    std::unique_ptr<zt::PluginPresetManagerComponent> panel;
};

class FixedSlotPanelTest : public PresetPanelTest
{
protected:
    FixedSlotPanelTest() : PresetPanelTest (4) {}
};

/** A mouse event on a component at a position, with the given buttons and keys. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<int> position, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(), mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, position.toFloat(), now, 1, false };
}

inline juce::ModifierKeys leftButton (int keys = 0) { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | keys); }
inline juce::ModifierKeys rightButton (int keys = 0) { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | keys); }
} // namespace qs::test
