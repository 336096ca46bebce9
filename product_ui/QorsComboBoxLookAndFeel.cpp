/*
 * Draws the closed combo box itself and leaves its popup to the inherited menu look. drawComboBox
 * picks the fill and the chevron's colour by the same order of cases, so the two match.
 */
#include "product_ui/QorsComboBoxLookAndFeel.h"

#include "product_ui/QorsLookAndFeelPalette.h"

using Palette = QorsLookAndFeelPalette;

QorsComboBoxLookAndFeel::QorsComboBoxLookAndFeel()
{
    setColour (juce::ComboBox::textColourId, Palette::text);
}

QorsComboBoxLookAndFeel::~QorsComboBoxLookAndFeel() = default;

QorsComboBoxLookAndFeel& QorsComboBoxLookAndFeel::getInstance()
{
    static QorsComboBoxLookAndFeel instance;
    return instance;
}

void QorsComboBoxLookAndFeel::drawComboBox (juce::Graphics& g, int, int, bool isPressed,
                                            int arrowX, int arrowY, int arrowWidth, int arrowHeight,
                                            juce::ComboBox& box)
{
    const auto enabled = box.isEnabled();

    // Disabled is tested first and so wins over pressed.
    g.fillAll (! enabled ? Palette::disabledFill : isPressed ? Palette::accent : Palette::fill);

    const juce::Rectangle<int> arrowArea (arrowX, arrowY, arrowWidth, arrowHeight);

    if (arrowArea.isEmpty())
        return;

    // Drawn in a 60 by 60 space and centred on (30, 30), which must match the source rectangle of
    // the transform below.
    juce::Path chevron;
    chevron.startNewSubPath (19.0f, 20.0f);
    chevron.lineTo (30.0f, 40.0f);
    chevron.lineTo (41.0f, 20.0f);

    const juce::Graphics::ScopedSaveState state (g);
    // Keeps the proportions and scales the stroke too: an arrow area 30 by 30 halves the width of
    // 3.5 to 1.75.
    g.addTransform (juce::RectanglePlacement (juce::RectanglePlacement::centred)
                        .getTransformToFit ({ 0.0f, 0.0f, 60.0f, 60.0f },
                                            arrowArea.toFloat()));
    g.setColour (! enabled ? Palette::disabledText : isPressed ? Palette::textOnAccent : Palette::text);
    g.strokePath (chevron, juce::PathStrokeType (3.5f));
}

juce::Font QorsComboBoxLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return getPopupMenuFont();
}
