#pragma once

#include "product_ui/QorsPopupMenuLookAndFeel.h"

/** The family's combo box: a flat box with a chevron, whose popup is a
    family menu. */
class QorsComboBoxLookAndFeel : public QorsPopupMenuLookAndFeel
{
public:
    QorsComboBoxLookAndFeel();
    ~QorsComboBoxLookAndFeel() override;

    /** The process-wide instance, made on the first call (after the resources
        exist). Never deleted by users. */
    static QorsComboBoxLookAndFeel& getInstance();

    void drawComboBox (juce::Graphics&, int width, int height, bool isPressed,
                       int arrowX, int arrowY, int arrowWidth, int arrowHeight, juce::ComboBox&) override;
    /** The menu font, so the box shows its text as its popup does. */
    juce::Font getComboBoxFont (juce::ComboBox&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QorsComboBoxLookAndFeel)
};
