#pragma once

// The banks-and-presets panel on the fuzz core, with a responder that says
// yes to every question and hands out the file the target names: its paste
// and import items run as the user's choices run them. Needs a display
// (scripts/fuzz gives every target one).
#include "framework/resources/PluginResources.h"
#include "framework_ui/PluginPresetManagerComponent.h"
#include "framework_ui/PresetManagerResponder.h"
#include "tests/fuzz/FuzzSupport.h"

namespace qs::fuzz
{
class AnsweringPanelResponder : public zt::PresetManagerResponder
{
public:
    bool askTwoButtons (const juce::String&, const juce::String&, const juce::String&, const juce::String&, juce::Component*) override
    {
        return true;
    }

    void showMessage (const juce::String&, const juce::String&, const juce::String&, juce::Component*) override {}
    int runAlertWindow (juce::AlertWindow&) override { return 1; }
    int showMenu (const juce::PopupMenu&, const juce::PopupMenu::Options&) override { return 0; }
    void showMenuAsync (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)> callback) override { callback (0); }
    juce::File chooseFileToOpen (const juce::String&, const juce::File&, const juce::String&) override { return fileToOpen; }
    juce::File chooseFileToSave (const juce::String&, const juce::File&, const juce::String&) override { return {}; }

    juce::File fileToOpen;
};

class PresetPanel
{
public:
    PresetPanel()
        : panel ("panel", &productCore(), 0)
    {
        panel.setResponder (&responder);
        panel.setSize (200, 300);
        user = zt::PluginResources::getInstance()->getUserPresetManager();
        check (user != nullptr && user->getNumBanks() > 0, "the user database has no first bank");
    }

    /** Runs the operation, checks that it brought one bank or one preset of
        the first bank at most, and takes away what it brought. */
    template <typename Operation>
    void runAndUndo (Operation&& operation)
    {
        const auto banks = user->getNumBanks();
        const auto presets = user->getNumPresets (0);
        operation (panel);

        check (user->getNumBanks() <= banks + 1, "one document brought more than one bank");
        check (user->getNumPresets (0) <= presets + 1, "one document brought more than one preset");

        while (user->getNumBanks() > banks)
            check (user->deleteBank (user->getNumBanks() - 1, true), "a brought bank could not be removed");

        while (user->getNumPresets (0) > presets)
            check (user->deletePreset (0, user->getNumPresets (0) - 1, true, true), "a brought preset could not be removed");
    }

    AnsweringPanelResponder responder;
    zt::PluginPresetManagerComponent panel;
    zt::PresetManager* user = nullptr;
};

/** The panel on productCore(), made once. */
inline PresetPanel& presetPanel()
{
    static auto* panel = []
    {
        productCore();
        check (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr, "no display: run through scripts/fuzz");
        return new PresetPanel();
    }();

    return *panel;
}
} // namespace qs::fuzz
