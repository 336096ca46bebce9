/*
 * Mirrors one preference in a toggle button. updateWidget sets the toggle state without a
 * notification, so a refresh is not stored again, and buttonClicked writes the on or off value
 * back. A null button is accepted and leaves the carer idle.
 */
#include "framework_ui/PreferencesSwitchCarer.h"

namespace zt
{

PreferencesSet::SwitchCarer::SwitchCarer (PreferencesSet& owner, int idToCarry, juce::Button* buttonToCarry)
    : SinglePreferenceCarer (owner, idToCarry), button (buttonToCarry)
{
    if (button != nullptr)
        button->addListener (this);
}

PreferencesSet::SwitchCarer::~SwitchCarer()
{
    if (button != nullptr)
        button->removeListener (this);
}

void PreferencesSet::SwitchCarer::updateWidget()
{
    if (button == nullptr)
        return;

    const auto& value = preferences.get (preferenceId);

    // Loose equality: a hand-written 1 shows as on. Any other value leaves the button alone.
    if (value == onValue)
        button->setToggleState (true, juce::dontSendNotification);
    else if (value == offValue)
        button->setToggleState (false, juce::dontSendNotification);
}

void PreferencesSet::SwitchCarer::buttonClicked (juce::Button* clicked)
{
    if (clicked != button)
        return;

    // A button that toggles on click has already changed when JUCE calls this, so the state read
    // here is the new one.
    preferences.set (preferenceId, button->getToggleState() ? onValue : offValue, getSaveDelay(), true);
}

} // namespace zt
