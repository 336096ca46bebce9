#pragma once

#include "product_ui/QorsButtonLookAndFeel.h"

/** The family's alert boxes and name prompts: a black box without icon or
    visible outline, the family's text fields, and buttons that look like the
    toolbar's. */
class QorsAlertWindowLookAndFeel : public QorsButtonLookAndFeel
{
public:
    QorsAlertWindowLookAndFeel();
    ~QorsAlertWindowLookAndFeel() override;

    /** The process-wide instance, made on the first call (after the resources
        exist, since it takes its faces from them). Never deleted by users. */
    static QorsAlertWindowLookAndFeel& getInstance();

    /** Built as LookAndFeel_V2 builds it, and drawn by this look whatever the
        look of the component it belongs to. */
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;

private:
    juce::Font titleFont;
    juce::Font messageFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QorsAlertWindowLookAndFeel)
};
