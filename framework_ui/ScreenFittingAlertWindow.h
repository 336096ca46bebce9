#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** An alert window that is never larger than the screen it opens on. JUCE's
    alert takes the scale of the component it belongs to, so an alert of a
    zoomed editor grows with the zoom; with a long text it then outgrows the
    screen and is pushed partly off its left edge. This one takes the largest
    scale up to that one at which it fits the screen's usable area (never
    below the desktop's own scale), and is centred again once it is shown.
*/
class ScreenFittingAlertWindow : public juce::AlertWindow
{
public:
    ScreenFittingAlertWindow (const juce::String& title, const juce::String& message, juce::MessageBoxIconType iconType,
                              juce::Component* owner);

    float getDesktopScaleFactor() const override;

    /** The scale at which a window of this logical size fits the area, when
        the wanted one would not; never below the floor. */
    static float getFittingScale (juce::Rectangle<int> bounds, juce::Rectangle<int> usableArea, float wanted, float floor);

    /** An alert with the buttons JUCE's look-and-feel gives one of 1, 2 or 3
        buttons (and the same keys), drawn with the look. */
    static juce::AlertWindow* create (juce::LookAndFeel& look, const juce::String& title, const juce::String& message,
                                      const juce::String& button1, const juce::String& button2, const juce::String& button3,
                                      juce::MessageBoxIconType iconType, int numButtons, juce::Component* owner);

protected:
    void visibilityChanged() override;

private:
    juce::Rectangle<int> getUsableArea() const;

    juce::Component::SafePointer<juce::Component> associated;
    bool recentring = false;

    JUCE_DECLARE_NON_COPYABLE (ScreenFittingAlertWindow)
};

} // namespace zt
