#pragma once

#include "framework/resources/PreferencesSet.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** Binds a preference to a toggle button: the button shows on for the on
    value (true) and off for the off value (false), compared loosely, and
    stores one of them when clicked. */
class PreferencesSet::SwitchCarer : public PreferencesSet::SinglePreferenceCarer,
                                    private juce::Button::Listener
{
public:
    SwitchCarer (PreferencesSet& owner, int idToCarry, juce::Button* buttonToCarry);
    ~SwitchCarer() override;

    void updateWidget() override;

private:
    void buttonClicked (juce::Button* clicked) override;

    juce::Button* button;
    juce::var offValue { false };
    juce::var onValue { true };

    JUCE_DECLARE_NON_COPYABLE (SwitchCarer)
};

} // namespace zt
