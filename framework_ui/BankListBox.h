#pragma once

#include "framework_ui/PresetManagerListBox.h"

namespace zt
{

/** The preset manager panel's bank list: bank files dropped on it become
    banks where they land, preset files a new bank of their own, and a bank
    dragged inside it moves there. */
class BankListBox : public PresetManagerListBox
{
public:
    BankListBox (juce::ListBoxModel* listModel, PluginPresetManagerComponent& panel);
    ~BankListBox() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void itemDropped (const SourceDetails& details) override;

private:
    void importBankFiles (const juce::StringArray& files, int at);
    void importPresetFilesAsBank (const juce::StringArray& files, int at);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankListBox)
};

} // namespace zt
