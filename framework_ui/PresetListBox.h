#pragma once

#include "framework_ui/PresetManagerListBox.h"

namespace zt
{

/** The preset manager panel's preset list: preset files dropped on it are
    inserted where they land, or, with a fixed slot count, one file replaces
    the slot under the pointer; a preset dragged inside it moves there. */
class PresetListBox : public PresetManagerListBox
{
public:
    PresetListBox (juce::ListBoxModel* listModel, PluginPresetManagerComponent& panel);
    ~PresetListBox() override;

    bool isInReplaceMode() const noexcept { return replaceMode; }

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void itemDropped (const SourceDetails& details) override;

protected:
    int computeDropRow (juce::Point<int> position) override;
    bool outlinesDropRow() const override;

private:
    const bool replaceMode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetListBox)
};

} // namespace zt
