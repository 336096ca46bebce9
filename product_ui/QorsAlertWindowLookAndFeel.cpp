/*
 * Gives juce alert windows the family's colours, fonts and flat box. The constructor sets the
 * colours that the box, its text editors and the caret look up, and the base class draws the
 * buttons. createAlertWindow binds a new window to this look, which then supplies the fonts for
 * its text layout and paints it in drawAlertBox.
 */
#include "product_ui/QorsAlertWindowLookAndFeel.h"

#include "framework_ui/FixedLookAndFeel.h"
#include "product_ui/QorsLookAndFeelPalette.h"

using Palette = QorsLookAndFeelPalette;

QorsAlertWindowLookAndFeel::QorsAlertWindowLookAndFeel()
    : titleFont (Palette::getFont (Palette::semiboldFace, 20.0f)),
      messageFont (Palette::getFont (Palette::regularFace, 18.0f))
{
    // Alpha is zero, so the outlines and the editor's shadow are still painted but leave no mark.
    const auto transparent = juce::Colour (0x00000000);

    setColour (juce::AlertWindow::backgroundColourId, Palette::background);
    setColour (juce::AlertWindow::outlineColourId, transparent);
    setColour (juce::AlertWindow::textColourId, Palette::text);
    setColour (juce::TextEditor::textColourId, Palette::text);
    setColour (juce::TextEditor::backgroundColourId, Palette::fill);
    setColour (juce::TextEditor::shadowColourId, transparent);
    setColour (juce::TextEditor::outlineColourId, transparent);
    setColour (juce::TextEditor::focusedOutlineColourId, transparent);
    setColour (juce::TextEditor::highlightColourId, Palette::accent);
    setColour (juce::TextEditor::highlightedTextColourId, Palette::textOnAccent);
    setColour (juce::CaretComponent::caretColourId, Palette::text);
}

QorsAlertWindowLookAndFeel::~QorsAlertWindowLookAndFeel() = default;

QorsAlertWindowLookAndFeel& QorsAlertWindowLookAndFeel::getInstance()
{
    // The fonts are fetched in the constructor, so whichever call comes first decides when the
    // faces must be available.
    static QorsAlertWindowLookAndFeel instance;
    return instance;
}

juce::AlertWindow* QorsAlertWindowLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                                  const juce::String& button1, const juce::String& button2,
                                                                  const juce::String& button3, juce::MessageBoxIconType iconType,
                                                                  int numButtons, juce::Component* associatedComponent)
{
    // Passing this object along is what keeps the window from taking the look of the associated
    // component.
    return zt::FixedLookAndFeel::createAlertWindowKeepingLook (*this, title, message, button1, button2, button3,
                                                               iconType, numButtons, associatedComponent);
}

void QorsAlertWindowLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                               const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    // Colours are looked up through the alert, so one set on a single window wins over those from
    // the constructor.
    g.fillAll (alert.findColour (juce::AlertWindow::backgroundColourId));

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, textArea.toFloat());

    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    // Drawn last, over the fill and the text. It becomes visible only when a window is given an
    // outline colour that is not transparent.
    g.drawRect (alert.getLocalBounds(), 1);
}

// The window measures its title and message with these two fonts, so a change of size also changes
// the size of the box.
juce::Font QorsAlertWindowLookAndFeel::getAlertWindowTitleFont()   { return titleFont; }
juce::Font QorsAlertWindowLookAndFeel::getAlertWindowMessageFont() { return messageFont; }
