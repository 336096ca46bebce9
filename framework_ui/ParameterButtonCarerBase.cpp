/*
 * Turns a button press into one parameter gesture: the press opens it and stores the value, the
 * release closes it and compares. The gestureOpen flag pairs each begin with one end, also when
 * the carer is destroyed in between.
 */
#include "framework_ui/ParameterButtonCarerBase.h"

namespace zt
{

ParameterButtonCarerBase::ParameterButtonCarerBase (PluginCore* coreToCarry, const ParameterAddress& addressToCarry,
                                                    juce::Button* buttonToCarry)
    : SingleParameterWidgetCarer (coreToCarry, addressToCarry), button (buttonToCarry)
{
    jassert (button != nullptr);
    button->addListener (this);
    button->addMouseListener (this, false);
}

ParameterButtonCarerBase::~ParameterButtonCarerBase()
{
    button->removeMouseListener (this);
    button->removeListener (this);

    // Destroyed with the mouse still down: the host must not be left inside a gesture.
    if (gestureOpen)
        core->endParameterGesture (address, true);
}

void ParameterButtonCarerBase::mouseDown (const juce::MouseEvent& e)
{
    if (gestureOpen || ! e.mods.isLeftButtonDown() || ! button->isEnabled() || getParameter() == nullptr
        || ! clickWouldChangeValue())
        return;

    // The release compares with this: 0.0 here and 1.0 then records an undo entry, 0.0 both times
    // records none.
    valueAtPress = getNormalisedValue();
    gestureOpen = true;
    core->beginParameterGesture (address, true);
}

void ParameterButtonCarerBase::mouseUp (const juce::MouseEvent&)
{
    if (! gestureOpen)
        return;

    gestureOpen = false;
    core->endParameterGesture (address, true);

    // A press released outside the button clicked nothing.
    if (getNormalisedValue() != valueAtPress)
        recordUndoEntry();
}

} // namespace zt
