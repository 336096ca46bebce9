#pragma once

#include "framework/util/SettableHitArea.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace zt
{

/** The editor's knob and fader: a slider with a fine drag while a modifier
    key is held, a reset to its default by a click with exactly the reset
    modifiers, and a hidden pointer that may travel past the screen edge
    while dragging.

    Changing the drag scale mid-drag re-bases the drag where the scale
    changed, so the value never jumps. The pointer is moved back to the
    slider when it reaches the screen edge only where the window system
    really moves it; where warping fails (some X servers, Xwayland) the drag
    simply stops at the screen edge, and the pointer is always shown again
    when the drag ends.
*/
class ProSlider : public juce::Slider, // a juce::SettableTooltipClient already
                  public SettableHitArea
{
public:
    struct Options
    {
        double minimum = 0.0;
        double maximum = 1.0;
        double interval = 0.0;
        int sliderStyle = juce::Slider::RotaryVerticalDrag;
        int incDecButtonsMode = juce::Slider::incDecButtonsNotDraggable;
        bool hideMouseWhileDragging = true;
        bool restoreMousePosition = false;
        bool snapsToMousePosition = false;
        bool inverted = false;
        juce::ModifierKeys resetModifiers { juce::ModifierKeys::commandModifier };
        int fineDragModifiers = juce::ModifierKeys::shiftModifier;
        /** Pixels for a full-range drag; used when above 0. */
        int dragSensitivity = 0;
        int textBoxPosition = juce::Slider::NoTextBox;
        bool textBoxReadOnly = true;
        int textBoxWidth = 0;
        int textBoxHeight = 0;
        juce::LookAndFeel* lookAndFeel = nullptr;
        std::map<int, juce::Colour> colours;
        juce::NamedValueSet properties;
    };

    /** The fine drag covers a tenth of the distance. */
    static constexpr int fineDragFactor = 10;

    explicit ProSlider (const juce::String& name);
    ProSlider (const juce::String& name, const Options& options);
    ~ProSlider() override;

    /** Also turns the reset on. */
    void setResetValue (double newResetValue);
    void setResetEnabled (bool shouldBeEnabled) noexcept { resetEnabled = shouldBeEnabled; }
    double getResetValue() const noexcept { return resetValue; }
    bool isResetEnabled() const noexcept { return resetEnabled; }

    int getNormalDragSensitivity() const noexcept { return normalDragSensitivity; }
    bool isInverted() const noexcept { return inverted; }
    bool isPointerHidden() const noexcept { return pointerHidden; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    bool hitTest (int x, int y) override;
    void startedDragging() override;
    void stoppedDragging() override;
    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;

protected:
    /** The pointer on the screen; overridden by tests. */
    virtual juce::Point<float> getPointerScreenPosition() const;
    /** Asks the window system to move the pointer; it may not. */
    virtual void movePointerTo (juce::Point<float> screenPosition);

private:
    bool dragsRelatively() const noexcept;
    bool dragsHorizontally() const noexcept;
    float dragDistance (juce::Point<float> position) const noexcept;
    juce::Point<float> shiftedAlongDrag (juce::Point<float> position, float distance) const noexcept;
    juce::Point<float> followPointer (const juce::MouseEvent& e);
    void showPointer();

    double resetValue = 0.0;
    bool resetEnabled = false;
    juce::ModifierKeys resetModifiers;
    int fineDragModifiers;
    int normalDragSensitivity;
    bool hideMouseWhileDragging;
    bool restoreMousePosition;
    juce::Point<float> mousePositionAtDragStart;
    bool inverted;

    struct Drag
    {
        /** From the enabled slider's mouse-down to its mouse-up. */
        bool pressed = false;
        /** Between JUCE's drag start and drag end of a pressed mouse. */
        bool active = false;
        juce::Point<float> start;
        double proportionAtStart = 0.0;
        /** Added to the drag distance JUCE sees, so that each change of scale starts where the last left off. */
        float scaleOffset = 0.0f;
        float lastDistance = 0.0f;
        /** How far the pointer was moved back to the slider, in total. */
        juce::Point<float> warpOffset;
        bool followingPointer = false;
    };

    Drag drag;
    bool pointerHidden = false;
    juce::MouseCursor cursorBeforeDrag;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProSlider)
};

} // namespace zt
