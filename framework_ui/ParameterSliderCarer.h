#pragma once

#include "framework_ui/SingleParameterWidgetCarer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** Binds a slider of range 0 to 1 to a parameter's normalised value.

    Each drag is a gesture. An undo entry is recorded at the mouse-up when
    the press changed the value. The wheel changes the value in small
    gestures of its own; a burst of wheel moves makes one entry, 1500 ms
    after the last move or at the next mouse-down or mouse-exit, whichever
    comes first. */
class ParameterSliderCarer : public SingleParameterWidgetCarer,
                             public juce::Slider::Listener,
                             public juce::MouseListener,
                             public juce::Timer
{
public:
    static constexpr int wheelUndoDelayMs = 1500;

    ParameterSliderCarer (PluginCore* core, const ParameterAddress& address, juce::Slider* slider);
    ~ParameterSliderCarer() override;

    using SingleParameterWidgetCarer::parameterRangeChanged;
    void parameterRangeChanged (PluginCore*, const ParameterAddress& changed, const void* sender) override;
    void updateWidget() override;
    void refreshAll() override;

    void sliderValueChanged (juce::Slider* changed) override;
    void sliderDragStarted (juce::Slider* dragged) override;
    void sliderDragEnded (juce::Slider* dragged) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseExit (const juce::MouseEvent& e) override;

    /** The slider's step from the parameter's states, and its reset value from the parameter's default. */
    void updateRange();

    bool isWheelChangePending() const noexcept { return wheelChangePending; }
    bool isGestureOpen() const noexcept { return gestureOpen; }

private:
    void timerCallback() override;
    void finishWheelGesture();

    /** The value before a press or a wheel burst, to tell whether it changed anything. */
    struct ValueBefore
    {
        bool held = false;
        float value = 0.0f;
    };

    void recordUndoEntryIfChanged (ValueBefore& before);

    juce::Slider* slider;
    bool wheelChangePending = false;
    bool gestureOpen = false;
    ValueBefore beforePress, beforeWheel;

    JUCE_DECLARE_NON_COPYABLE (ParameterSliderCarer)
};

} // namespace zt
