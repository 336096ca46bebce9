#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The family's check boxes (the preference toggles): a flat square box as
    high as the text, a filled tick while on, and the label beside it. */
class QorsCheckBoxLookAndFeel : public juce::LookAndFeel_V2
{
public:
    QorsCheckBoxLookAndFeel();
    ~QorsCheckBoxLookAndFeel() override;

    /** The process-wide instance, made on the first call (after the resources
        exist). Never deleted by users. */
    static QorsCheckBoxLookAndFeel& getInstance();

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isMouseOver, bool isPressed) override;

private:
    juce::Font font;
    juce::Path tick;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QorsCheckBoxLookAndFeel)
};
