/*
 * Draws and measures popup menu items with the colours and font set at construction.
 * getIdealPopupMenuItemSize tells JUCE how much room an item wants, and drawPopupMenuItem later
 * divides the area it receives into an icon column, the text and, for a sub-menu, an arrow. Both
 * use five quarters of the height for the icon column, so a change to that proportion or to the
 * margins has to be made in both.
 */
#include "product_ui/QorsPopupMenuLookAndFeel.h"

#include "product_ui/QorsLookAndFeelPalette.h"

using Palette = QorsLookAndFeelPalette;

// The face is looked up once, here. An instance built before the resources exist would keep the
// fallback font for its whole life.
QorsPopupMenuLookAndFeel::QorsPopupMenuLookAndFeel()
    : font (Palette::getFont (Palette::regularFace, 18.0f))
{
    setColour (juce::PopupMenu::backgroundColourId, Palette::background);
    setColour (juce::PopupMenu::textColourId, Palette::text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::accent);
    setColour (juce::PopupMenu::highlightedTextColourId, Palette::textOnAccent);
}

QorsPopupMenuLookAndFeel::~QorsPopupMenuLookAndFeel() = default;

QorsPopupMenuLookAndFeel& QorsPopupMenuLookAndFeel::getInstance()
{
    static QorsPopupMenuLookAndFeel instance;
    return instance;
}

void QorsPopupMenuLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

void QorsPopupMenuLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                  bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                                  bool hasSubMenu, const juce::String& text,
                                                  const juce::String& shortcutKeyText,
                                                  const juce::Drawable* icon, const juce::Colour* textColour)
{
    // A separator is a one-pixel line, inset by 5 pixels at both ends; in an item 10 high it lies
    // 4 below the top.
    if (isSeparator)
    {
        g.setColour (findColour (juce::PopupMenu::textColourId));
        g.fillRect (area.getX() + 5, area.getY() + (area.getHeight() - 1) / 2, area.getWidth() - 10, 1);
        return;
    }

    // An item's own colour wins over the menu's text colour, but the highlight below replaces
    // both, so the text stays readable on the accent bar.
    auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    // The sizes stop at zero, so an item less than 2 pixels wide or high gives an empty rectangle
    // instead of a negative one.
    const auto r = area.reduced (1).withSize (juce::jmax (0, area.getWidth() - 2), juce::jmax (0, area.getHeight() - 2));

    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        colour = findColour (juce::PopupMenu::highlightedTextColourId);
    }

    g.setColour (colour);

    // This has to follow setColour, which would put the full opacity back.
    if (! isActive)
        g.setOpacity (0.5f);

    const auto menuFont = getPopupMenuFont();
    g.setFont (menuFont);

    // The icon column is a little wider than high, and never wider than the item.
    const auto iconColumn = juce::jmin (r.getWidth(), (5 * r.getHeight()) / 4);
    const juce::Rectangle<int> iconArea (r.getX() + 3, r.getY() + 3,
                                         juce::jmax (0, iconColumn - 6), juce::jmax (0, r.getHeight() - 6));

    // An icon takes the place of the tick: a ticked item that has an icon shows no dot.
    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea.toFloat(),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (isTicked)
    {
        const auto diameter = 0.6f * (float) juce::jmin (iconArea.getWidth(), iconArea.getHeight());
        g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (iconArea.toFloat().getCentre()));
    }

    auto remaining = r.getWidth() - iconColumn;

    if (hasSubMenu)
    {
        const auto arrowHeight = 0.6f * menuFont.getAscent();
        // The arrow takes no more than what the icon column left over, so the width remaining for
        // the text cannot drop below zero.
        const auto arrowWidth = juce::jmin (remaining, (int) arrowHeight);
        const auto ax = (float) (r.getRight() - arrowWidth);
        const auto cy = (float) (r.getY() + r.getHeight() / 2);

        juce::Path arrow;
        arrow.addTriangle (ax, cy - arrowHeight / 2.0f, ax, cy + arrowHeight / 2.0f, ax + 0.6f * arrowHeight, cy);
        g.fillPath (arrow);
        remaining -= arrowWidth;
    }

    // In an item of 200 by 24, r is 198 by 22 and the icon column 27, which leaves 198 - 27 - 3 =
    // 168 pixels for the text without an arrow.
    const juce::Rectangle<int> textArea (r.getX() + iconColumn, r.getY(), juce::jmax (0, remaining - 3), r.getHeight());
    g.drawFittedText (text, textArea, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        g.setFont (menuFont.withHeight (menuFont.getHeight() * 0.75f).withHorizontalScale (0.95f));
        g.drawText (shortcutKeyText, textArea, juce::Justification::centredRight, true);
    }
}

juce::Font QorsPopupMenuLookAndFeel::getPopupMenuFont()
{
    return font;
}

void QorsPopupMenuLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                          int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 30;
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight : 10;
        return;
    }

    const auto menuFont = getPopupMenuFont();
    // A font height of 18 asks for 23.4, rounded up to 24, unless the standard height is larger.
    // The width then adds 30 + 11 to the text, of which drawing uses 32.
    idealHeight = juce::jmax (standardMenuItemHeight, (int) std::ceil (menuFont.getHeight() * 1.3f));
    // The extra width is the icon column and the margins of drawPopupMenuItem.
    idealWidth = menuFont.getStringWidth (text) + (5 * idealHeight) / 4 + 11;

    // A long preset name must not spread the menu over the whole screen: the
    // item keeps to half the screen's width, and its text is shortened to fit.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        idealWidth = juce::jmin (idealWidth, juce::jmax (idealHeight, display->userArea.getWidth() / 2));
}
