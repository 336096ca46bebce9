/*
 * Keeps a slider and a parameter's normalised value in step, and sorts the slider's changes into
 * gestures and undo entries. A drag's start and end open and close a gesture, while value changes
 * go to the core as they come. Two stored values, one for a press and one for a wheel burst, are
 * taken before the change and compared afterwards. The timer serves the wheel alone, since a wheel
 * burst has no release that would mark its end.
 */
#include "framework_ui/ParameterSliderCarer.h"

#include "framework/params/Parameter.h"
#include "framework_ui/ProSlider.h"

namespace zt
{

ParameterSliderCarer::ParameterSliderCarer (PluginCore* coreToCarry, const ParameterAddress& addressToCarry,
                                            juce::Slider* sliderToCarry)
    : SingleParameterWidgetCarer (coreToCarry, addressToCarry), slider (sliderToCarry)
{
    jassert (slider != nullptr);
    updateRange();
    slider->addListener (this);
    slider->addMouseListener (this, false);
}

ParameterSliderCarer::~ParameterSliderCarer()
{
    slider->removeMouseListener (this);
    slider->removeListener (this);
    stopTimer();

    // The slider ends its drag only after this carer has stopped listening.
    if (gestureOpen)
        core->endParameterGesture (address, true);
}

void ParameterSliderCarer::parameterRangeChanged (PluginCore*, const ParameterAddress& changed, const void*)
{
    if (! concerns (changed))
        return;

    refresh();
    updateRange();
}

void ParameterSliderCarer::updateWidget()
{
    if (auto* parameter = getParameter())
        slider->setValue (parameter->getNormalised(), juce::dontSendNotification);
}

void ParameterSliderCarer::refreshAll()
{
    refresh();
    updateRange();
}

// The limits are read from the slider and written back, so only the step changes.
void ParameterSliderCarer::updateRange()
{
    const auto minimum = slider->getMinimum();
    const auto maximum = slider->getMaximum();
    auto* proSlider = dynamic_cast<ProSlider*> (slider);

    if (address.getParameterId().isEmpty())
    {
        slider->setRange (minimum, maximum, 0.0);

        if (proSlider != nullptr)
            proSlider->setResetEnabled (false);

        return;
    }

    auto* parameter = getParameter();

    if (parameter == nullptr)
        return;

    const auto kind = parameter->getKind();

    // Kinds outside 2 to 7 keep the range the slider has; the reset value is still set for them.
    if (kind >= 4 && kind <= 7)
    {
        // One state has no step: every value maps to it.
        const auto states = parameter->getNumStates();
        // A range of 0 to 1 with 5 states gives a step of 1 / 4 = 0.25.
        slider->setRange (minimum, maximum, states > 1 ? (maximum - minimum) / (states - 1) : 0.0);
    }
    else if (kind == 2 || kind == 3)
    {
        slider->setRange (minimum, maximum, 0.0);
    }

    if (proSlider != nullptr)
        proSlider->setResetValue (parameter->getDefaultNormalised());
}

//==============================================================================
void ParameterSliderCarer::sliderValueChanged (juce::Slider* changed)
{
    if (changed == slider && getParameter() != nullptr)
        core->setParameterNormalised (address, static_cast<float> (slider->getValue()), true, nullptr);
}

// The mouse button decides which stored value is filled. The wheel's is filled only while empty,
// so a burst from 0.50 over 0.52 to 0.54 is later compared with 0.50.
void ParameterSliderCarer::sliderDragStarted (juce::Slider* dragged)
{
    if (dragged != slider || gestureOpen || getParameter() == nullptr)
        return;

    // Presses and wheel steps start their drags before they change the value.
    if (slider->isMouseButtonDown())
        beforePress = { true, getNormalisedValue() };
    else if (! beforeWheel.held)
        beforeWheel = { true, getNormalisedValue() };

    gestureOpen = true;
    core->beginParameterGesture (address, true);
}

void ParameterSliderCarer::sliderDragEnded (juce::Slider* dragged)
{
    if (dragged != slider || ! gestureOpen)
        return;

    gestureOpen = false;
    core->endParameterGesture (address, true);
}

void ParameterSliderCarer::mouseDown (const juce::MouseEvent&)
{
    finishWheelGesture();
}

void ParameterSliderCarer::mouseUp (const juce::MouseEvent&)
{
    // A click that moved nothing records nothing: an entry would drop the redo list.
    recordUndoEntryIfChanged (beforePress);
}

void ParameterSliderCarer::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaX == 0.0f && wheel.deltaY == 0.0f)
        return;

    wheelChangePending = true;
    // Starting a running timer restarts it, so the delay counts from the last move.
    startTimer (wheelUndoDelayMs);
}

void ParameterSliderCarer::mouseExit (const juce::MouseEvent&)
{
    finishWheelGesture();
}

void ParameterSliderCarer::timerCallback()
{
    finishWheelGesture();
}

void ParameterSliderCarer::finishWheelGesture()
{
    if (! wheelChangePending)
        return;

    stopTimer();
    wheelChangePending = false;
    recordUndoEntryIfChanged (beforeWheel);
}

// Clears the stored value in either case, so that the next press or burst takes a fresh one. If
// held is false no drag start filled it, and nothing is recorded.
void ParameterSliderCarer::recordUndoEntryIfChanged (ValueBefore& before)
{
    const bool changed = before.held && getNormalisedValue() != before.value;
    before = {};

    if (changed)
        recordUndoEntry();
}

} // namespace zt
