#pragma once

#include "framework_ui/PluginPresetManagerComponent.h"
#include "product_ui/FlatScrollBarLookAndFeel.h"
#include "product_ui/QorsButtonLookAndFeel.h"
#include "product_ui/QorsToolbar.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The framework's preset manager view in the family's look, as the banks
    panel shows it: the banks on the left under "BANKS", the presets of the
    selected bank on the right under "PRESETS", flat scroll bars, rows with a
    one-pixel gap and trash icons on the remove and clear buttons. It is its
    own drag-and-drop container, so rows can be dragged inside its lists.
    Message thread only.
*/
class QorsToolbar::PresetManagerComponent : public zt::PluginPresetManagerComponent,
                                            public juce::DragAndDropContainer
{
public:
    /** Construction flags: drawable bank remove and preset clear buttons. */
    static constexpr int viewFlags = 5;
    static constexpr int rowHeight = 24;

    explicit PresetManagerComponent (zt::PluginCore* coreToShow);
    ~PresetManagerComponent() override;

    void layoutWidgets() override;
    void paintBankRow (juce::Graphics& g, int bank, int width, int height, bool selected, bool enabled, int row) override;
    void paintPresetRow (juce::Graphics& g, int bank, int slot, int width, int height, bool selected, bool enabled) override;

    juce::Label& getBanksLabel() noexcept { return banksLabel; }
    juce::Label& getPresetsLabel() noexcept { return presetsLabel; }

private:
    /** The buttons that take the family's button look. */
    juce::Array<juce::Button*> styledButtons();

    juce::Font rowFont;
    QorsButtonLookAndFeel buttonLookAndFeel;
    vaxo::FlatScrollBarLookAndFeel scrollBarLookAndFeel;
    juce::Label banksLabel { "banksLabel", "BANKS" };
    juce::Label presetsLabel { "presetsLabel", "PRESETS" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManagerComponent)
};
