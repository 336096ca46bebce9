#pragma once

#include "product_ui/QorsButtonLookAndFeel.h"

/** The family's windows (the editor's preferences window): a flat title bar
    with the name centred in the space the buttons leave, and only a close
    button, drawn as a family button with a cross. */
class QorsDocumentWindowLookAndFeel : public juce::LookAndFeel_V2
{
public:
    QorsDocumentWindowLookAndFeel();
    ~QorsDocumentWindowLookAndFeel() override;

    /** The process-wide instance, made on the first call (after the resources
        exist). Never deleted by users. */
    static QorsDocumentWindowLookAndFeel& getInstance();

    void fillResizableWindowBackground (juce::Graphics&, int w, int h, const juce::BorderSize<int>&,
                                        juce::ResizableWindow&) override;
    void drawResizableWindowBorder (juce::Graphics&, int w, int h, const juce::BorderSize<int>& border,
                                    juce::ResizableWindow&) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h,
                                     int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;
    /** A close button only; no minimise or maximise button. */
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW, int titleBarH,
                                        juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

private:
    const int titleBarMargin = 2;
    juce::Font titleFont;
    QorsButtonLookAndFeel closeButtonLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QorsDocumentWindowLookAndFeel)
};
