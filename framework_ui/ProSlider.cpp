#include "framework_ui/ProSlider.h"

#include <cmath>

namespace zt
{

namespace
{
    /** The pointer goes back to the slider this far from the screen edge, before the edge stops it. */
    constexpr int screenEdgeMargin = 8;
}

ProSlider::ProSlider (const juce::String& name)
    : ProSlider (name, Options())
{
}

// A drag sensitivity of zero or less keeps JUCE's own default, which then also serves as the base
// for the fine drag.
ProSlider::ProSlider (const juce::String& name, const Options& options)
    : juce::Slider (name),
      resetModifiers (options.resetModifiers),
      fineDragModifiers (options.fineDragModifiers),
      normalDragSensitivity (options.dragSensitivity > 0 ? options.dragSensitivity : getMouseDragSensitivity()),
      hideMouseWhileDragging (options.hideMouseWhileDragging),
      restoreMousePosition (options.restoreMousePosition),
      inverted (options.inverted)
{
    setMouseDragSensitivity (normalDragSensitivity);

    // Modifier keys belong to the fine drag and the reset, never to JUCE's velocity mode.
    // JUCE's command key is Ctrl off macOS, so these flags read 6 (Ctrl, Alt) here,
    // and the default reset key, the command key, is Ctrl.
    setVelocityModeParameters (1.0, 1, 0.0, false, juce::ModifierKeys::ctrlAltCommandModifiers);

    for (const auto& property : options.properties)
        getProperties().set (property.name, property.value);

    setRange (options.minimum, options.maximum, options.interval);
    setSliderStyle (static_cast<SliderStyle> (options.sliderStyle));
    setIncDecButtonsMode (static_cast<IncDecButtonMode> (options.incDecButtonsMode));
    setSliderSnapsToMousePosition (options.snapsToMousePosition);
    setTextBoxStyle (static_cast<TextEntryBoxPosition> (options.textBoxPosition), options.textBoxReadOnly,
                     options.textBoxWidth, options.textBoxHeight);

    // Without one in the options, the slider goes on using the look-and-feel it inherits from its
    // parents.
    if (options.lookAndFeel != nullptr)
        setLookAndFeel (options.lookAndFeel);

    for (const auto& [colourId, colour] : options.colours)
        setColour (colourId, colour);

    setHitAreaMode (fromLookAndFeel);
}

ProSlider::~ProSlider()
{
    // Deleted mid-drag: the pointer must not stay hidden.
    showPointer();
}

// Until this is called a click never resets, whatever its modifiers.
void ProSlider::setResetValue (double newResetValue)
{
    resetValue = newResetValue;
    resetEnabled = true;
}

//==============================================================================
void ProSlider::mouseDown (const juce::MouseEvent& e)
{
    if (isEnabled())
    {
        // Starts from an empty record, so no offset of the previous drag leaks into this one.
        drag = {};
        drag.pressed = true;
        drag.start = e.position;
        drag.proportionAtStart = valueToProportionOfLength (getValue());
    }

    // The base call can run startedDragging at once, which reads drag.pressed and drag.start; that
    // is why the record is filled first.
    juce::Slider::mouseDown (e);
}

void ProSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const auto position = followPointer (e);
    const int current = getMouseDragSensitivity();
    // The sensitivity is the number of pixels for the full range, so a larger number means a finer
    // drag. Any one of the fine-drag modifiers is enough here.
    const int wanted = (e.mods.getRawFlags() & fineDragModifiers) != 0 ? normalDragSensitivity * fineDragFactor
                                                                        : normalDragSensitivity;

    if (wanted != current)
    {
        // JUCE measures a drag from the mouse-down point at the current scale:
        // carry on from where the last event left the knob instead.
        if (drag.active && dragsRelatively())
        {
            // Where the knob stands now, as a proportion. Starting at 0.5 with 200 pixels for the
            // range, a distance of 40 gives 0.7.
            auto proportion = drag.proportionAtStart + (drag.lastDistance + drag.scaleOffset) / static_cast<double> (current);
            // An endless rotary wraps, so 1.25 becomes 0.25. Other sliders stop at 1.0, and
            // distance dragged beyond the end is dropped when the scale changes.
            proportion = (isRotary() && ! getRotaryParameters().stopAtEnd) ? proportion - std::floor (proportion)
                                                                           : juce::jlimit (0.0, 1.0, proportion);
            // Chooses the offset that gives the same proportion at the new scale. In the example,
            // going from 200 to 2000 pixels gives 0.2 * 2000 - 40 = 360, and (40 + 360) / 2000 is
            // 0.2 again, so the knob does not jump.
            drag.scaleOffset = static_cast<float> ((proportion - drag.proportionAtStart) * wanted) - drag.lastDistance;
        }

        setMouseDragSensitivity (wanted);
    }

    // Kept without the scale offset, because the calculation above adds that separately.
    drag.lastDistance = dragDistance (position);
    juce::Slider::mouseDrag (e.withNewPosition (shiftedAlongDrag (position, drag.scaleOffset)));
}

void ProSlider::mouseUp (const juce::MouseEvent& e)
{
    if (isEnabled())
    {
        // The reset needs exactly its modifiers, unlike the fine drag, and a press that turned
        // into a drag does not count as a click. The value is set before the base call, which ends
        // any drag in progress.
        if (resetEnabled && e.mouseWasClicked() && e.mods.isLeftButtonDown()
            && e.mods.withoutMouseButtons() == resetModifiers)
            setValue (resetValue, juce::sendNotificationSync);

        drag.followingPointer = false;
    }

    // Cleared even if the slider was disabled during the press; otherwise startedDragging could
    // later take a wheel or keyboard drag for a mouse drag.
    drag.pressed = false;
    juce::Slider::mouseUp (e);
}

void ProSlider::modifierKeysChanged (const juce::ModifierKeys&)
{
    // JUCE's slider leaves its hidden-pointer mode and restarts rotary drags
    // here; the fine-drag key is read on the next drag event instead.
}

bool ProSlider::hitTest (int x, int y)
{
    return juce::Slider::hitTest (x, y) && isInsideHitArea (x, y);
}

void ProSlider::startedDragging()
{
    // The wheel and the keyboard start drags too; only a pressed mouse hides the pointer.
    if (! isEnabled() || ! drag.pressed)
        return;

    drag.active = true;

    if (hideMouseWhileDragging)
    {
        mousePositionAtDragStart = drag.start;
        // Only a relative drag can survive a pointer jump; in the other styles the value follows
        // the pointer's place itself.
        drag.followingPointer = dragsRelatively();

        // Without this test, a second start would save the invisible cursor as the one to restore.
        if (! pointerHidden)
        {
            cursorBeforeDrag = getMouseCursor();
            pointerHidden = true;
            setMouseCursor (juce::MouseCursor::NoCursor);
        }
    }
}

void ProSlider::stoppedDragging()
{
    // Read before showPointer, which clears the flag.
    const bool wasHidden = pointerHidden;
    drag.active = false;
    drag.followingPointer = false;
    showPointer();

    // The start point is kept in the slider's own coordinates, so the pointer returns to the same
    // spot on it even if the slider has moved meanwhile.
    if (wasHidden && restoreMousePosition)
        movePointerTo (localPointToGlobal (mousePositionAtDragStart));
}

double ProSlider::proportionOfLengthToValue (double proportion)
{
    return juce::Slider::proportionOfLengthToValue (inverted ? 1.0 - proportion : proportion);
}

// Mirrors the position and not the value, as the exact counterpart of proportionOfLengthToValue: a
// value JUCE places at 0.2 shows at 0.8, and 0.8 leads back to it.
double ProSlider::valueToProportionOfLength (double value)
{
    const auto proportion = juce::Slider::valueToProportionOfLength (value);
    return inverted ? 1.0 - proportion : proportion;
}

//==============================================================================
juce::Point<float> ProSlider::getPointerScreenPosition() const
{
    return juce::Desktop::getMousePosition().toFloat();
}

void ProSlider::movePointerTo (juce::Point<float> screenPosition)
{
    juce::Desktop::setMousePosition (screenPosition.roundToInt());
}

bool ProSlider::dragsRelatively() const noexcept
{
    const auto style = getSliderStyle();

    if (style == RotaryHorizontalDrag || style == RotaryVerticalDrag || style == RotaryHorizontalVerticalDrag)
        return true;

    // Linear styles count only while snapping is off, because a snapping slider jumps to the
    // pointer. Styles not named here are treated as absolute.
    return (style == LinearHorizontal || style == LinearVertical || style == LinearBar || style == LinearBarVertical)
        && ! getSliderSnapsToMousePosition();
}

bool ProSlider::dragsHorizontally() const noexcept
{
    const auto style = getSliderStyle();
    return style == RotaryHorizontalDrag || style == LinearHorizontal || style == LinearBar;
}

float ProSlider::dragDistance (juce::Point<float> position) const noexcept
{
    // The distances JUCE's slider measures for these styles, upwards and rightwards positive.
    const auto moved = position - drag.start;

    // Both axes add up in this style: 10 pixels right and 5 up make 15.
    if (getSliderStyle() == RotaryHorizontalVerticalDrag)
        return moved.x - moved.y;

    return dragsHorizontally() ? moved.x : -moved.y;
}

// Counterpart of dragDistance: the shifted point measures exactly the given distance more. For the
// two-axis style, shifting x alone is enough, since the axes are summed.
juce::Point<float> ProSlider::shiftedAlongDrag (juce::Point<float> position, float distance) const noexcept
{
    if (getSliderStyle() == RotaryHorizontalVerticalDrag || dragsHorizontally())
        return { position.x + distance, position.y };

    return { position.x, position.y - distance };
}

juce::Point<float> ProSlider::followPointer (const juce::MouseEvent& e)
{
    // The pointer's position as if it had never been moved back, which may lie far outside the
    // screen.
    const auto position = e.position + drag.warpOffset;

    if (! drag.followingPointer)
        return position;

    const auto area = getParentMonitorArea().reduced (screenEdgeMargin).toFloat();

    if (area.isEmpty() || area.contains (localPointToGlobal (e.position)))
        return position;

    // Back to the slider's centre, counting the way back as distance still to travel;
    // where the window system does not move the pointer, the drag stops at the screen edge.
    const auto localCentre = getLocalBounds().toFloat().getCentre();
    const auto screenCentre = localPointToGlobal (localCentre);
    movePointerTo (screenCentre);

    // The pointer is set to whole pixels, so up to about 0.71 of a pixel of rounding must pass as
    // success. With the centre at x = 50 and the event at 300, the offset grows by 250, and a next
    // event at 51 reads as 301.
    if (getPointerScreenPosition().getDistanceFrom (screenCentre) <= 1.0f)
        drag.warpOffset += e.position - localCentre;
    else
        drag.followingPointer = false;

    // Computed before the offset grew, which is right for this event: it still reports the place
    // before the jump.
    return position;
}

void ProSlider::showPointer()
{
    // Both the end of a drag and the destructor come here, so a repeated call must do nothing.
    if (! pointerHidden)
        return;

    pointerHidden = false;
    setMouseCursor (cursorBeforeDrag);
}

} // namespace zt
