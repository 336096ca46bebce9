#pragma once

#include "framework_ui/SingleParameterWidgetCarer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** Binds a button to a parameter: a left press that will change the value
    opens a gesture, the release closes it and records an undo entry when
    the value changed. The carer hears the button's mouse events after the
    button's own handling, so the click falls inside the gesture. */
class ParameterButtonCarerBase : public SingleParameterWidgetCarer,
                                 public juce::MouseListener,
                                 public juce::Button::Listener
{
public:
    ParameterButtonCarerBase (PluginCore* core, const ParameterAddress& address, juce::Button* button);
    ~ParameterButtonCarerBase() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    bool isGestureOpen() const noexcept { return gestureOpen; }

protected:
    /** Whether the click that a press begins would change the parameter. */
    virtual bool clickWouldChangeValue() const = 0;

    juce::Button* button;

private:
    bool gestureOpen = false;
    float valueAtPress = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (ParameterButtonCarerBase)
};

} // namespace zt
