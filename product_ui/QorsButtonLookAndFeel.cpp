/*
 * Draws a flat button in two passes that share one rule for being down. drawButtonBackground fills
 * the button and strokes the icon, if one is set; drawButtonText then puts the text on top.
 * Colours come from the button, except when it is disabled, where the palette's fixed ones apply.
 * An instance holds one icon and one text ratio, so buttons with different icons need an instance
 * each.
 */
#include "product_ui/QorsButtonLookAndFeel.h"

#include "product_ui/QorsLookAndFeelPalette.h"

using Palette = QorsLookAndFeelPalette;

// The height of 1 is only a start; drawButtonText derives the real height from the button on each
// call.
QorsButtonLookAndFeel::QorsButtonLookAndFeel()
    : font (Palette::getFont (Palette::regularFace, 1.0f))
{
    setColour (juce::TextButton::buttonColourId, Palette::fill);
    setColour (juce::TextButton::buttonOnColourId, Palette::accent);
    setColour (juce::TextButton::textColourOffId, Palette::text);
    setColour (juce::TextButton::textColourOnId, Palette::textOnAccent);
}

QorsButtonLookAndFeel::~QorsButtonLookAndFeel() = default;

void QorsButtonLookAndFeel::setIcon (const juce::Path& newIcon, const juce::PathStrokeType& stroke,
                                     juce::Rectangle<float> newIconArea, int placementFlags)
{
    icon = newIcon;
    iconStroke = stroke;
    iconArea = newIconArea;
    iconPlacement = placementFlags;
}

void QorsButtonLookAndFeel::setTextHeightRatio (float ratio)
{
    textHeightRatio = ratio;
}

bool QorsButtonLookAndFeel::isDrawnDown (const juce::Button& button, bool isPressed)
{
    // A toggling button ignores the press itself, so it changes its look only once its state has
    // changed.
    return button.getClickingTogglesState() ? button.getToggleState() : isPressed;
}

void QorsButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool, bool isPressed)
{
    const auto down = isDrawnDown (button, isPressed);
    const auto enabled = button.isEnabled();

    g.fillAll (enabled ? button.findColour (down ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId)
                       : Palette::disabledFill);
    g.setColour (enabled ? button.findColour (down ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
                         : Palette::disabledText);

    if (icon.isEmpty() || iconArea.getWidth() <= 0.0f || iconArea.getHeight() <= 0.0f || button.getLocalBounds().isEmpty())
        return;

    // Restores the context on return; otherwise the text drawn next would be scaled like the icon.
    const juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::RectanglePlacement (iconPlacement).getTransformToFit (iconArea, button.getLocalBounds().toFloat()));
    // The stroke is scaled along with the path: a 40 by 40 icon area in a 20 by 20 button turns a
    // width of 3.5 into 1.75.
    g.strokePath (icon, iconStroke);
}

void QorsButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool isPressed)
{
    const auto down = isDrawnDown (button, isPressed);

    g.setColour (button.isEnabled() ? button.findColour (down ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
                                    : Palette::disabledText);

    // The height that gives the face an ascent of textHeight.
    const auto textHeight = (float) button.getHeight() * textHeightRatio;
    // This ratio does not depend on the size. With a ratio of 0.8, a button 40 high and a text
    // ratio of 0.5, the ascent is to be 20 and the font height becomes 25.
    const auto ascentPerHeight = font.getAscent() / font.getHeight();
    g.setFont (font.withHeight (textHeight / ascentPerHeight));

    // Half of the height the text leaves, used on all four sides: 10 in that example. A button
    // narrower than 20 then has no width left for text.
    const auto inset = ((float) button.getHeight() - textHeight) * 0.5f;
    auto area = button.getLocalBounds().toFloat().reduced (inset);
    area.setSize (juce::jmax (0.0f, area.getWidth()), juce::jmax (0.0f, area.getHeight()));
    g.drawText (button.getButtonText(), area, juce::Justification::centred, true);
}
