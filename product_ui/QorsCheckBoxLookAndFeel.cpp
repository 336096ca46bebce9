/*
 * Draws a toggle button as a square, a tick and a label, from left to right. The constructor
 * prepares the font and the tick's shape once; drawToggleButton derives the layout from the font
 * height and the button's bounds on each call.
 */
#include "product_ui/QorsCheckBoxLookAndFeel.h"

#include "product_ui/QorsLookAndFeelPalette.h"

using Palette = QorsLookAndFeelPalette;

QorsCheckBoxLookAndFeel::QorsCheckBoxLookAndFeel()
    : font (Palette::getFont (Palette::regularFace, 18.0f))
{
    juce::Path line;
    line.startNewSubPath (0.0f, 0.0f);
    line.lineTo (0.5f, 0.5f);
    line.lineTo (1.5f, -0.5f);
    // Turns the line into an outline that can be filled, so its thickness of 0.3 grows with the
    // tick.
    juce::PathStrokeType (0.3f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (tick, line);

    setColour (juce::TextButton::buttonColourId, Palette::fill);
    setColour (juce::TextButton::textColourOffId, Palette::text);
    setColour (juce::ToggleButton::tickColourId, Palette::text);
}

QorsCheckBoxLookAndFeel::~QorsCheckBoxLookAndFeel() = default;

QorsCheckBoxLookAndFeel& QorsCheckBoxLookAndFeel::getInstance()
{
    static QorsCheckBoxLookAndFeel instance;
    return instance;
}

void QorsCheckBoxLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();

    // The box is as high as the text and keeps its size in a narrower button,
    // centred on the part of the button it may use.
    const auto c = juce::jmin ((int) (font.getHeight() + 1.0f), height);
    // The width the box takes up in the layout. With a font height of 18, c is 19; a button 10
    // wide and 30 high gives s = 10 and a box at (-4, 5), cut off at both sides.
    const auto s = juce::jmin (c, width);
    const juce::Rectangle<int> box ((s - c) / 2, (height - c) / 2, c, c);

    g.setColour (button.findColour (juce::TextButton::buttonColourId));
    g.fillRect (box);

    if (button.getToggleState())
    {
        // Two pixels stay free on each side, so a box of 19 has a tick area of 15. A box of 4 or
        // less shows no tick.
        const auto tickArea = juce::Rectangle<int> (box.getX() + 2, box.getY() + 2, juce::jmax (0, c - 4), juce::jmax (0, c - 4)).toFloat();

        if (! tickArea.isEmpty())
        {
            g.setColour (button.findColour (juce::ToggleButton::tickColourId));
            g.fillPath (tick, tick.getTransformToScaleToFit (tickArea, true, juce::Justification::centred));
        }
    }

    // A third of the box, or whatever width is left: with c = 19 in a button 100 wide, the gap is
    // 6 and the label runs from 25 to the right edge.
    const auto gap = juce::jmin (width - s, c / 3);
    g.setColour (button.findColour (juce::TextButton::textColourOffId));
    g.setFont (font);
    g.drawText (button.getButtonText(), s + gap, 0, width - s - gap, height, juce::Justification::centredLeft, true);
}
