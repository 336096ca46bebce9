#pragma once

// The toolbar's menus and dialogs driven by a responder that answers from a
// script: menus by item text, questions by button result with the text of
// the name field, file choosers later by the test.
#include "product_ui/QorsToolbar.h"
#include "tests/product_ui/QorsEditorTestSupport.h"

#include <deque>
#include <optional>

namespace qs::test
{
/** One alert window as the toolbar showed it. */
struct ShownAlert
{
    juce::String title, message;
    juce::String field = {}; // the "name" field's text as the window showed it
};

class MenuScriptResponder : public QorsModalResponder
{
public:
    /** One answer to the next alert window: its result, and the text typed into its "name" field. */
    struct Answer
    {
        int result = 0;
        std::optional<juce::String> name = std::nullopt;
    };

    int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options&) override
    {
        shownMenu = menu;

        if (duringMenu != nullptr)
            duringMenu();

        return menuItemText.isEmpty() ? 0 : findItem (menu, menuItemText).itemID;
    }

    void showMenuAsync (const juce::PopupMenu& menu, const juce::PopupMenu::Options&) override
    {
        shownMenu = menu;
        ++asyncMenusShown;
    }

    int runAlertWindow (juce::AlertWindow& window) override
    {
        if (onWindow != nullptr)
            onWindow (window);

        auto* field = window.getTextEditor ("name");
        alerts.push_back ({ window.getName(), window.getDescription(), field != nullptr ? field->getText() : juce::String() });

        if (duringAlert != nullptr)
            duringAlert();

        if (answers.empty())
            return 0;

        const auto answer = answers.front();
        answers.pop_front();

        if (field != nullptr && answer.name.has_value())
            field->setText (*answer.name, false);

        return answer.result;
    }

    void showAlertWindowAsync (std::unique_ptr<juce::AlertWindow> window) override
    {
        asyncMessages.push_back ({ window->getName(), window->getDescription() });
    }

    void launchFileChooser (std::unique_ptr<juce::FileChooser>&, const FileRequest& request,
                            std::function<void (const juce::Array<juce::File>&)> onChosen) override
    {
        ++choosersLaunched;
        chooserRequest = request;
        pendingChooser = std::move (onChosen);
    }

    /** Answers the open chooser with these files (none: cancelled). */
    void choose (const juce::Array<juce::File>& files)
    {
        auto callback = std::exchange (pendingChooser, nullptr);
        ASSERT_NE (callback, nullptr) << "no chooser is open";
        callback (files);
    }

    /** The item of this text in the menu or its submenus; an item with id 0 and no action when absent. */
    static juce::PopupMenu::Item findItem (const juce::PopupMenu& menu, const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (! it.getItem().isSeparator && it.getItem().subMenu == nullptr && it.getItem().text == text)
                return it.getItem();

        return {};
    }

    bool hasItem (const juce::String& text) const { return findItem (shownMenu, text).text == text; }
    juce::PopupMenu::Item item (const juce::String& text) const { return findItem (shownMenu, text); }

    /** Runs the action of the shown menu's item, as choosing it would. */
    void choose (const juce::String& text)
    {
        const auto chosen = findItem (shownMenu, text);
        ASSERT_TRUE (chosen.action != nullptr) << "no item " << text;
        ASSERT_TRUE (chosen.isEnabled) << text << " is disabled";
        chosen.action();
    }

    juce::StringArray alertTitles() const
    {
        juce::StringArray titles;

        for (const auto& alert : alerts)
            titles.add (alert.title);

        return titles;
    }

    juce::String menuItemText;
    std::deque<Answer> answers;
    std::function<void()> duringMenu, duringAlert;
    std::function<void (juce::AlertWindow&)> onWindow;
    std::vector<ShownAlert> alerts, asyncMessages;
    juce::PopupMenu shownMenu;
    int asyncMenusShown = 0, choosersLaunched = 0;
    FileRequest chooserRequest;
    std::function<void (const juce::Array<juce::File>&)> pendingChooser;
};

/** The product's toolbar on a started editor, over the user database. */
class ToolbarMenuFixture : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        presets = zt::PluginResources::getInstance()->getUserPresetManager();
        ASSERT_NE (presets, nullptr);
        juce::ModifierKeys::currentModifiers = {};
    }

    void TearDown() override
    {
        juce::ModifierKeys::currentModifiers = {};
        toolbar.reset();
        EditorFixture::TearDown();
    }

    static QorsEditor::Options productOptions()
    {
        return QorsEditor::Options().withPresetMenuButtonWidth (260).withImportExport (true);
    }

    QorsToolbar& makeToolbar (const QorsEditor::Options& options = productOptions())
    {
        startEditor (options);
        toolbar = std::make_unique<QorsToolbar> (*editor);
        toolbar->setBounds (0, 0, 930, 40);
        return *toolbar;
    }

    /** Fills bank 0 with the named presets at their slots; slots between stay empty. */
    void fillBankZero (const std::vector<std::pair<int, juce::String>>& named)
    {
        for (const auto& [slot, name] : named)
        {
            while (presets->getNumPresets (0) <= slot)
                ASSERT_TRUE (presets->insertEmptyPreset (0, presets->getNumPresets (0), true));

            ASSERT_EQ (core->storePreset (*presets, 0, slot, name), juce::String());
        }
    }

    void load (int slot) { ASSERT_EQ (core->loadPreset (*presets, 0, slot), juce::String()); }
    juce::String currentName() { return core->getCurrentSetup()->getSourcePresetName(); }
    juce::String currentId() { return core->getCurrentSetup()->getSourcePresetId(); }

    juce::StringArray bankZeroNames()
    {
        juce::StringArray names;

        for (int slot = 0; slot < presets->getNumPresets (0); ++slot)
            names.add (presets->isPresetEmpty (0, slot) ? "-" : presets->getPresetName (0, slot));

        return names;
    }

    void answer (std::initializer_list<MenuScriptResponder::Answer> answers)
    {
        responder.answers.assign (answers.begin(), answers.end());
    }

    float wet() { return core->getCurrentSetup()->getParameterNormalised (zt::ParameterAddress (0, "wet")); }
    void setWet (float value) { core->setParameterNormalised (zt::ParameterAddress (0, "wet"), value, true, nullptr); }

    zt::PresetManager* presets = nullptr;
    std::unique_ptr<QorsToolbar> toolbar;
    MenuScriptResponder responder;
    QorsModalResponder::ScopedOverride scopedResponder { responder };
};
} // namespace qs::test
