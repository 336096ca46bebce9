/*
 * Builds alert windows that lower their own desktop scale when they would not fit the screen of
 * the component they belong to. create() makes the window and adds its buttons; when JUCE asks for
 * the scale, getDesktopScaleFactor() puts the window's present bounds and the owner's screen area
 * through getFittingScale(). The answer depends on the window's size, so visibilityChanged()
 * centres the window again once it is on the desktop.
 */
#include "framework_ui/ScreenFittingAlertWindow.h"

namespace zt
{

namespace
{
    // JUCE keeps a centred top-level window this far inside the screen's edges.
    constexpr int screenMargin = 12;
}

ScreenFittingAlertWindow::ScreenFittingAlertWindow (const juce::String& title, const juce::String& message,
                                                    juce::MessageBoxIconType iconType, juce::Component* owner)
    : juce::AlertWindow (title, message, iconType, owner),
      associated (owner)
{
}

// With bounds of 600 x 400 in an area of 1224 x 624 the room is 1200 x 600, the ratios are 2.0 and
// 1.5, and a wanted scale of 2 becomes 1.5, while a wanted 1.25 stays.
float ScreenFittingAlertWindow::getFittingScale (juce::Rectangle<int> bounds, juce::Rectangle<int> usableArea, float wanted, float floor)
{
    const auto room = usableArea.reduced (screenMargin);

    // Empty bounds would divide by zero, and an empty area means no display was found; both keep
    // the wanted scale.
    if (bounds.isEmpty() || room.isEmpty())
        return wanted;

    const auto fitting = juce::jmin ((float) room.getWidth() / (float) bounds.getWidth(),
                                     (float) room.getHeight() / (float) bounds.getHeight());
    return juce::jmax (floor, juce::jmin (wanted, fitting));
}

juce::Rectangle<int> ScreenFittingAlertWindow::getUsableArea() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    // An owner that is not showing has no useful place on the screen, so the primary display
    // stands in.
    const auto* display = associated != nullptr && associated->isShowing()
                              ? displays.getDisplayForRect (associated->getScreenBounds())
                              : displays.getPrimaryDisplay();
    return display != nullptr ? display->userArea : juce::Rectangle<int>();
}

float ScreenFittingAlertWindow::getDesktopScaleFactor() const
{
    const auto global = juce::Desktop::getInstance().getGlobalScaleFactor();
    const auto wanted = juce::AlertWindow::getDesktopScaleFactor();

    // The usable area is in the desktop's logical pixels, which the global scale makes.
    return global * getFittingScale (getBounds(), getUsableArea(), wanted / global, 1.0f);
}

void ScreenFittingAlertWindow::visibilityChanged()
{
    juce::AlertWindow::visibilityChanged();

    // Laid out before its last size was known: centred again at the scale it now has.
    if (isVisible() && isOnDesktop() && ! recentring)
    {
        // The guard makes a visibility callback that arrives during the centring return without
        // centring again.
        const juce::ScopedValueSetter<bool> guard (recentring, true);
        centreAroundComponent (associated.getComponent(), getWidth(), getHeight());
    }
}

juce::AlertWindow* ScreenFittingAlertWindow::create (juce::LookAndFeel& look, const juce::String& title, const juce::String& message,
                                                     const juce::String& button1, const juce::String& button2, const juce::String& button3,
                                                     juce::MessageBoxIconType iconType, int numButtons, juce::Component* owner)
{
    // The caller receives a plain pointer and takes over the window.
    auto* window = new ScreenFittingAlertWindow (title, message, iconType, owner);
    window->setLookAndFeel (&look);

    // The buttons and keys of JUCE's own alerts, so every box answers the same keys.
    if (numButtons == 1)
    {
        window->addButton (button1, 0, juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress (juce::KeyPress::returnKey));
        return window;
    }

    const juce::KeyPress firstShortcut ((int) juce::CharacterFunctions::toLowerCase (button1[0]), 0, 0);
    juce::KeyPress secondShortcut ((int) juce::CharacterFunctions::toLowerCase (button2[0]), 0, 0);

    // With "Save" and "Skip" both shortcuts would be s: the first button keeps it and the second
    // has none.
    if (firstShortcut == secondShortcut)
        secondShortcut = juce::KeyPress();

    if (numButtons == 2)
    {
        window->addButton (button1, 1, juce::KeyPress (juce::KeyPress::returnKey), firstShortcut);
        window->addButton (button2, 0, juce::KeyPress (juce::KeyPress::escapeKey), secondShortcut);
    }
    else if (numButtons == 3)
    {
        // With three buttons Return is bound to none of them, unlike the boxes with one or two.
        window->addButton (button1, 1, firstShortcut);
        window->addButton (button2, 2, secondShortcut);
        window->addButton (button3, 0, juce::KeyPress (juce::KeyPress::escapeKey));
    }

    return window;
}

} // namespace zt
