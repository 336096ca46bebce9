#pragma once

#include "framework_ui/PluginWidgetCarer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** Shows the name of the preset the current state came from, in banks
    mode as "Bank - Preset". */
class CurrentPresetNameDisplayCarer : public PluginWidgetCarer
{
public:
    static constexpr const char* separator = " - ";

    CurrentPresetNameDisplayCarer (PluginCore* core, juce::Label* label, bool showBankName = false);

    void setShowBankName (bool shouldShow) noexcept { showBankName = shouldShow; }
    bool isShowingBankName() const noexcept { return showBankName; }

    void stateLoaded (PluginCore*, int stateMode) override;
    void sourceNamesChanged (PluginCore*) override;
    void updateWidget() override;

private:
    juce::Label* label;
    bool showBankName;

    JUCE_DECLARE_NON_COPYABLE (CurrentPresetNameDisplayCarer)
};

} // namespace zt
