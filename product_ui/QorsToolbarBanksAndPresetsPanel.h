#pragma once

#include "product_ui/QorsToolbar.h"
#include "product_ui/QorsToolbarPresetManagerComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The black panel the toolbar opens below its preset-menu button in banks
    mode: the preset manager view inset by one pixel, and a hidden anchor in
    the family's alert look that the view's dialogs are associated with.
    Message thread only.
*/
class QorsToolbar::BanksAndPresetsPanel : public juce::Component
{
public:
    static constexpr int panelWidth = 500, panelHeight = 400;

    explicit BanksAndPresetsPanel (zt::PluginCore* core);
    ~BanksAndPresetsPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    PresetManagerComponent& getView() noexcept { return view; }
    juce::Component& getDialogAnchor() noexcept { return dialogAnchor; }

private:
    PresetManagerComponent view;
    juce::Component dialogAnchor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BanksAndPresetsPanel)
};
