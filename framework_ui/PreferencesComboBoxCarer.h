#pragma once

#include "framework/resources/PreferencesSet.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** Binds a preference to a combo box: the preference holds the selected
    item's index, or its id after setUseItemIds (true). */
class PreferencesSet::ComboBoxCarer : public PreferencesSet::SinglePreferenceCarer,
                                      private juce::ComboBox::Listener
{
public:
    ComboBoxCarer (PreferencesSet& owner, int idToCarry, juce::ComboBox* comboBoxToCarry);
    ~ComboBoxCarer() override;

    void setUseItemIds (bool shouldUseItemIds) noexcept { useItemIds = shouldUseItemIds; }

    void updateWidget() override;

private:
    void comboBoxChanged (juce::ComboBox* changed) override;

    juce::ComboBox* comboBox;
    bool useItemIds = false;

    JUCE_DECLARE_NON_COPYABLE (ComboBoxCarer)
};

} // namespace zt
