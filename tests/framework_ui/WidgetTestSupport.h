#pragma once

// Drives a component on the desktop the way the window system does: mouse
// events enter through its peer, so the component's own handlers and its
// mouse listeners run in JUCE's order. The tests run under Xvfb.
#include <juce_gui_basics/juce_gui_basics.h>

namespace qs::test
{
class MouseDriver
{
public:
    /** Puts the component on the desktop, far enough from the screen's edges for drags. */
    explicit MouseDriver (juce::Component& topLevel, juce::Point<int> screenPosition = { 400, 300 }) : component (topLevel)
    {
        component.setTopLeftPosition (screenPosition);
        component.addToDesktop (0);
        component.setVisible (true);
    }

    ~MouseDriver()
    {
        juce::ModifierKeys::currentModifiers = {};

        if (component.isOnDesktop())
            component.removeFromDesktop();
    }

    static juce::ModifierKeys left (int keys = 0) { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | keys); }
    static juce::ModifierKeys right (int keys = 0) { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | keys); }

    void move (juce::Point<float> position) { send (position, juce::ModifierKeys()); }
    void down (juce::Point<float> position, juce::ModifierKeys buttons) { send (position, buttons); }
    void drag (juce::Point<float> position, juce::ModifierKeys buttons) { send (position, buttons); }

    /** Releases every button; the keys stay as given. */
    void up (juce::Point<float> position, int keys = 0) { send (position, juce::ModifierKeys (keys)); }

    void click (juce::Point<float> position, juce::ModifierKeys buttons)
    {
        down (position, buttons);
        up (position, buttons.withoutMouseButtons().getRawFlags());
    }

    void wheel (juce::Point<float> position, float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position, now(), details);
    }

    /** Spaces successive clicks so that JUCE never takes them for a double click. */
    static void waitPastDoubleClick() { juce::Thread::sleep (juce::MouseEvent::getDoubleClickTimeout() + 20); }

private:
    void send (juce::Point<float> position, juce::ModifierKeys mods)
    {
        // JUCE reads the keys from here; the X11 peer sets it from each event.
        juce::ModifierKeys::currentModifiers = mods;
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now());
    }

    juce::ComponentPeer& peer() { return *component.getPeer(); }
    /** Strictly increasing: JUCE's slider takes only one wheel move per time stamp. */
    juce::int64 now()
    {
        lastTime = juce::jmax (juce::Time::currentTimeMillis(), lastTime + 1);
        return lastTime;
    }

    juce::Component& component;
    juce::int64 lastTime = 0;
};
} // namespace qs::test
