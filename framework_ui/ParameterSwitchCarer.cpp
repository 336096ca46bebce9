/*
 * Keeps a toggle button and a two-valued parameter in step in both directions. Parameter updates
 * set the button without a notification, so they do not come back as clicks, and a click sends the
 * button's state to the core. The canSwitch test guards both directions and the base class's
 * question whether a press deserves a gesture.
 */
#include "framework_ui/ParameterSwitchCarer.h"

#include "framework/params/Parameter.h"

namespace zt
{

namespace
{
    bool isBoolKind (int kind) { return kind == 4 || kind == 5; }
    bool isDiscreteKind (int kind) { return kind == 6 || kind == 7; }
}

ParameterSwitchCarer::ParameterSwitchCarer (PluginCore* coreToCarry, const ParameterAddress& addressToCarry,
                                            juce::Button* buttonToCarry)
    : ParameterButtonCarerBase (coreToCarry, addressToCarry, buttonToCarry)
{
}

bool ParameterSwitchCarer::canSwitch (const Parameter& parameter)
{
    const auto kind = parameter.getKind();
    // A discrete parameter with three states fails here, as on and off cannot name the third.
    return isBoolKind (kind) || (isDiscreteKind (kind) && parameter.getNumStates() == 2);
}

void ParameterSwitchCarer::updateWidget()
{
    auto* parameter = getParameter();

    if (parameter == nullptr || ! canSwitch (*parameter))
        return;

    const bool on = isBoolKind (parameter->getKind()) ? parameter->getBool() : parameter->getInt() != 0;
    button->setToggleState (on, juce::dontSendNotification);
}

void ParameterSwitchCarer::buttonClicked (juce::Button* clicked)
{
    auto* parameter = getParameter();

    if (clicked != button || parameter == nullptr || ! canSwitch (*parameter))
        return;

    // JUCE toggles the button before it calls its listeners, so this is already the new state.
    const bool on = button->getToggleState();

    if (isBoolKind (parameter->getKind()))
        core->setParameterBool (address, on, true, nullptr);
    else
        core->setParameterInt (address, on ? 1 : 0, true, nullptr);
}

bool ParameterSwitchCarer::clickWouldChangeValue() const
{
    auto* parameter = getParameter();

    // A radio button that is already on stays on when clicked.
    return parameter != nullptr && canSwitch (*parameter) && button->getClickingTogglesState()
        && ! (button->getRadioGroupId() != 0 && button->getToggleState());
}

} // namespace zt
