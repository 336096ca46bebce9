#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** A look-and-feel whose alert windows keep it: JUCE gives a new alert
    window the default look, so an alert created through a look that is not
    the default would otherwise be drawn by another one. */
class FixedLookAndFeel : public juce::LookAndFeel_V2
{
public:
    FixedLookAndFeel();
    ~FixedLookAndFeel() override;

    /** Built as LookAndFeel_V2 builds it, then set to this look. */
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;

    /** An alert window built as LookAndFeel_V2 builds it and drawn by the
        look, for looks that cannot derive from this class. */
    static juce::AlertWindow* createAlertWindowKeepingLook (juce::LookAndFeel_V2& look,
                                                           const juce::String& title, const juce::String& message,
                                                           const juce::String& button1, const juce::String& button2,
                                                           const juce::String& button3, juce::MessageBoxIconType iconType,
                                                           int numButtons, juce::Component* associatedComponent);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixedLookAndFeel)
};

} // namespace zt
