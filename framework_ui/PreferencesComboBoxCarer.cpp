/*
 * Mirrors one preference in a combo box. updateWidget shows the stored value without a
 * notification, so a refresh never comes back as a user's change, while comboBoxChanged stores the
 * new selection. A null combo box is accepted and leaves the carer idle.
 */
#include "framework_ui/PreferencesComboBoxCarer.h"

namespace zt
{

PreferencesSet::ComboBoxCarer::ComboBoxCarer (PreferencesSet& owner, int idToCarry, juce::ComboBox* comboBoxToCarry)
    : SinglePreferenceCarer (owner, idToCarry), comboBox (comboBoxToCarry)
{
    if (comboBox != nullptr)
        comboBox->addListener (this);
}

PreferencesSet::ComboBoxCarer::~ComboBoxCarer()
{
    if (comboBox != nullptr)
        comboBox->removeListener (this);
}

void PreferencesSet::ComboBoxCarer::updateWidget()
{
    if (comboBox == nullptr)
        return;

    const int value = preferences.get (preferenceId);

    if (useItemIds)
        comboBox->setSelectedId (value, juce::dontSendNotification);
    else
        comboBox->setSelectedItemIndex (value, juce::dontSendNotification);
}

void PreferencesSet::ComboBoxCarer::comboBoxChanged (juce::ComboBox* changed)
{
    if (changed != comboBox)
        return;

    // With nothing selected, JUCE reports id 0 or index -1, and that value is stored as it is.
    const auto selected = useItemIds ? comboBox->getSelectedId() : comboBox->getSelectedItemIndex();
    preferences.set (preferenceId, selected, getSaveDelay(), true);
}

} // namespace zt
