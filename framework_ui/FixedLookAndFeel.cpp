/*
 * Creates alert windows tied to the look that was asked for them. The virtual createAlertWindow
 * passes its own object to the static createAlertWindowKeepingLook, which hands everything on to
 * ScreenFittingAlertWindow. A look with another base class can call the static method from its own
 * override, so both routes build their windows in one place.
 */
#include "framework_ui/FixedLookAndFeel.h"

#include "framework_ui/ScreenFittingAlertWindow.h"

namespace zt
{

FixedLookAndFeel::FixedLookAndFeel() = default;
FixedLookAndFeel::~FixedLookAndFeel() = default;

juce::AlertWindow* FixedLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                        const juce::String& button1, const juce::String& button2,
                                                        const juce::String& button3, juce::MessageBoxIconType iconType,
                                                        int numButtons, juce::Component* associatedComponent)
{
    return createAlertWindowKeepingLook (*this, title, message, button1, button2, button3,
                                         iconType, numButtons, associatedComponent);
}

juce::AlertWindow* FixedLookAndFeel::createAlertWindowKeepingLook (juce::LookAndFeel_V2& look,
                                                                   const juce::String& title, const juce::String& message,
                                                                   const juce::String& button1, const juce::String& button2,
                                                                   const juce::String& button3, juce::MessageBoxIconType iconType,
                                                                   int numButtons, juce::Component* associatedComponent)
{
    // The window is returned as a raw pointer and not kept here, so deleting it is up to the
    // caller.
    return ScreenFittingAlertWindow::create (look, title, message, button1, button2, button3, iconType, numButtons,
                                             associatedComponent);
}

} // namespace zt
