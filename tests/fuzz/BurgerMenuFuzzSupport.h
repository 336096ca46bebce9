#pragma once

// The product's editor on the fuzz core, with a responder that answers the
// toolbar's menus, questions and file choosers at once: the burger menu's
// items run as the user's choices run them. Needs a display (scripts/fuzz
// gives every target one).
#include "framework/resources/PluginResources.h"
#include "product_ui/Editor.h"
#include "product_ui/QorsModalResponder.h"
#include "product_ui/QorsToolbar.h"
#include "tests/fuzz/FuzzSupport.h"

namespace qs::fuzz
{
/** Yes to every question; menus and choosers are kept for the target to answer. */
class AnsweringResponder : public QorsModalResponder
{
public:
    int showMenu (const juce::PopupMenu&, const juce::PopupMenu::Options&) override { return 0; }
    int runAlertWindow (juce::AlertWindow&) override { return 1; }
    void showMenuAsync (const juce::PopupMenu& menu, const juce::PopupMenu::Options&) override { shownMenu = menu; }
    void showAlertWindowAsync (std::unique_ptr<juce::AlertWindow>) override {}

    void launchFileChooser (std::unique_ptr<juce::FileChooser>&, const FileRequest&,
                            std::function<void (const juce::Array<juce::File>&)> onChosen) override
    {
        pendingChooser = std::move (onChosen);
    }

    juce::PopupMenu shownMenu;
    std::function<void (const juce::Array<juce::File>&)> pendingChooser;
};

class BurgerMenu
{
public:
    /** The item of that text as the burger menu offers it now; no action when absent. */
    juce::PopupMenu::Item open (const juce::String& text)
    {
        responder.shownMenu = {};
        toolbar->popupBurgerMenu_();

        for (juce::PopupMenu::MenuItemIterator it (responder.shownMenu, true); it.next();)
            if (it.getItem().subMenu == nullptr && it.getItem().text == text)
                return it.getItem();

        return {};
    }

    /** Chooses the files in the chooser the last item opened. */
    void choose (const juce::Array<juce::File>& files)
    {
        auto chooser = std::exchange (responder.pendingChooser, nullptr);
        check (chooser != nullptr, "the item opened no file chooser");
        chooser (files);
    }

    AnsweringResponder responder;
    QorsModalResponder::ScopedOverride scopedResponder { responder };
    std::unique_ptr<juce::Component> content;
    QorsToolbar* toolbar = nullptr;
};

/** The burger menu of an editor on productCore(), made once. */
inline BurgerMenu& burgerMenu()
{
    static auto* menu = []
    {
        auto& core = productCore();
        check (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr, "no display: run through scripts/fuzz");

        // No version check asks anything from here.
        Editor::setVersionCheckStarter_ ([] (const zt::NewVersionAvailableComponent::EnterModalArgs&) {});
        auto* made = new BurgerMenu();
        made->content = Editor::create (core);
        auto* editor = dynamic_cast<Editor*> (made->content.get());
        check (editor != nullptr, "the product made no editor");
        made->toolbar = &editor->getToolbar_();

        // The content starts on the message loop.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        return made;
    }();

    return *menu;
}
} // namespace qs::fuzz
