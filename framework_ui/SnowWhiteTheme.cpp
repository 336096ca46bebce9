/*
 * Draws a light look for JUCE's controls: scroll bars, buttons, tick boxes, text fields, menus,
 * combo boxes, alerts, title bars and call-outs. JUCE calls the overridden methods with a graphics
 * context and the control's state, and these pass much of the work to a few helpers that paint a
 * raised body, a sunken box or an embossed sign. The constructor reads three typefaces, makes the
 * fonts from them, registers the colours and builds the tick; the drawing methods just read these
 * afterwards. getInstance() hands out one shared theme.
 */
#include "framework_ui/SnowWhiteTheme.h"

#include "ThemeFonts.h"
#include "framework_ui/ScreenFittingAlertWindow.h"

#include <array>

namespace zt
{

namespace
{
    const juce::Colour lightBackground { SnowWhiteTheme::Palette::lightBackground };
    const juce::Colour lightGrey { SnowWhiteTheme::Palette::lightGrey };
    const juce::Colour darkText { SnowWhiteTheme::Palette::darkText };
    const juce::Colour redAccent { SnowWhiteTheme::Palette::redAccent };
    const juce::Colour gripGrey { 0xFFC9C8C6 };
    const juce::Colour tickShadow { 0xFF73171B };

    // Drawing code multiplies this into a layer's own alpha, so a faint edge stays faint when
    // disabled: 0.2 becomes 0.08.
    float alphaFor (bool enabled) { return enabled ? 1.0f : 0.4f; }

    juce::Typeface::Ptr readTypeface (const unsigned char* data, std::size_t size)
    {
        return juce::Typeface::createSystemTypefaceFor (data, size);
    }

    // juce::Font dereferences the typeface it is given: a face that could not
    // be read gives the default font instead.
    juce::Font fontOn (const juce::Typeface::Ptr& face, float height)
    {
        // A font made from a typeface starts at JUCE's default height, so the wanted height is set
        // afterwards.
        return face != nullptr ? juce::Font (face).withHeight (height) : juce::Font (height);
    }

    /** The top-to-bottom gradient of every raised body: light background
        darkened by 0.02 to light grey darkened by 0.06, reversed while down. */
    juce::ColourGradient raisedGradient (juce::Rectangle<float> body, float alpha, bool reversed)
    {
        auto top = lightBackground.darker (0.02f).withMultipliedAlpha (alpha);
        auto bottom = lightGrey.darker (0.06f).withMultipliedAlpha (alpha);

        // Swapping the colours instead of the end points turns the light side down, which makes
        // the body look pressed in.
        if (reversed)
            std::swap (top, bottom);

        // Both end points have x = 0, so the colour changes with the height alone. Taking y from
        // the body lets the gradient follow a shape that starts lower down, such as the button
        // inside a combo box.
        return { top, 0.0f, body.getY(), bottom, 0.0f, body.getBottom(), false };
    }

    // Callers subtract fixed insets from sizes that may be tiny: a control 1 pixel wide gives 1 -
    // 2 = -1, which becomes 0 here. The position is passed on unchanged.
    juce::Rectangle<float> nonNegative (float x, float y, float w, float h)
    {
        return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
    }

    void drawRaisedShape (juce::Graphics& g, juce::Rectangle<float> area, bool enabled, bool down, bool over)
    {
        const auto a = alphaFor (enabled);
        const auto body = nonNegative (area.getX() + 1.0f, area.getY() + 1.0f, area.getWidth() - 2.0f, area.getHeight() - 2.0f);

        g.setGradientFill (raisedGradient (body, a, down));
        g.fillRoundedRectangle (body, 2.0f);

        g.setColour (juce::Colours::black.withAlpha (0.2f * a));
        g.drawRoundedRectangle (nonNegative (area.getX() + 0.5f, area.getY() + 0.5f, area.getWidth() - 1.0f, area.getHeight() - 1.0f), 2.5f, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.2f * a));
        g.drawRoundedRectangle (nonNegative (area.getX() + 1.5f, area.getY() + 1.5f, area.getWidth() - 3.0f, area.getHeight() - 3.0f), 1.5f, 1.0f);

        // The hover fill covers the gradient and the light line, but not the dark line, which lies
        // outside the body. It is left out while the button is down, as it would hide the reversed
        // gradient.
        if (over && ! down)
        {
            g.setColour (juce::Colours::white.withAlpha (a));
            g.fillRoundedRectangle (body, 2.0f);
        }
    }

    void drawSunkenBox (juce::Graphics& g, juce::Rectangle<float> area, float a)
    {
        const auto body = nonNegative (area.getX() + 1.0f, area.getY() + 1.0f, area.getWidth() - 2.0f, area.getHeight() - 2.0f);

        g.setColour (juce::Colours::white.withAlpha (a));
        g.fillRoundedRectangle (body, 2.0f);

        // A soft shadow below the upper edge: it goes from faint black to faint white over the
        // first 14.5 % of the body, about 3 pixels for a body 22 high, and the last colour carries
        // on below that.
        g.setGradientFill ({ juce::Colours::black.withAlpha (0.1f), 0.0f, body.getY(),
                             juce::Colours::white.withAlpha (0.1f), 0.0f, body.getY() + 0.145f * body.getHeight(), false });
        g.fillRoundedRectangle (body, 2.0f);

        g.setColour (juce::Colours::black.withAlpha (0.1f * a));
        g.drawRoundedRectangle (nonNegative (area.getX() + 0.5f, area.getY() + 0.5f, area.getWidth() - 1.0f, area.getHeight() - 1.0f), 2.5f, 1.0f);
    }

    /** A shape scaled into an area keeping its proportions, first one and a
        half pixels lower in white and then in place in dark text. */
    void drawEmbossedShape (juce::Graphics& g, const juce::Path& shape, juce::Rectangle<float> area, float a)
    {
        const auto fit = shape.getTransformToScaleToFit (area, true);
        g.setColour (juce::Colours::white.withAlpha (a));
        // The shift is added after the scaling, so it is 1.5 pixels on the screen whatever units
        // the shape was drawn in.
        g.fillPath (shape, fit.translated (0.0f, 1.5f));
        g.setColour (darkText.withAlpha (a));
        g.fillPath (shape, fit);
    }

    /** A title-bar button: a raised square with its sign. */
    class WindowButton : public juce::Button
    {
    public:
        // The second sign is shown while the toggle state is on; a button with a single sign is
        // given the same path twice.
        WindowButton (const juce::String& name, juce::Path normal, juce::Path toggled)
            : juce::Button (name), shape (std::move (normal)), toggledShape (std::move (toggled))
        {
        }

        void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override
        {
            const auto a = alphaFor (isEnabled());
            const auto w = static_cast<float> (getWidth());
            const auto h = static_cast<float> (getHeight());
            const auto body = nonNegative (1.0f, 1.0f, w - 2.0f, h - 2.0f);

            g.setGradientFill (raisedGradient (body, a, isButtonDown));
            g.fillRect (body);

            g.setColour (juce::Colours::black.withAlpha (0.1f * a));
            g.drawRect (getLocalBounds(), 1);
            g.setColour (juce::Colours::white.withAlpha (0.2f * a));
            g.drawRect (nonNegative (2.0f, 2.0f, w - 4.0f, h - 4.0f), 1.0f);

            // The hover fill has to come before the sign, which it would otherwise cover.
            if (isMouseOverButton && ! isButtonDown)
            {
                g.setColour (juce::Colours::white.withAlpha (a));
                g.fillRect (body);
            }

            // The sign keeps 6 pixels clear on each side: a button 24 pixels square leaves it 12 x
            // 12.
            drawEmbossedShape (g, getToggleState() ? toggledShape : shape, nonNegative (6.0f, 6.0f, w - 12.0f, h - 12.0f), a);
        }

    private:
        juce::Path shape, toggledShape;
    };

    // Turns lines given in a unit square into filled bars 0.25 thick, so the signs can be drawn
    // with fillPath(). The horizontal line of the minimise button is 1 x 0.25, which becomes 12 x
    // 3 pixels when it is scaled into a 12 x 12 area.
    juce::Path strokedLines (std::initializer_list<juce::Line<float>> lines)
    {
        juce::Path centreLines;

        for (const auto& line : lines)
            centreLines.addLineSegment (line, 0.25f);

        return centreLines;
    }
} // namespace

// Members are initialised in the order the class declares them, so the faces must be declared
// before the fonts that are made from them here.
SnowWhiteTheme::SnowWhiteTheme()
    : regularFace (readTypeface (themefonts::openSansRegular, themefonts::openSansRegularSize)),
      semiboldFace (readTypeface (themefonts::openSansSemibold, themefonts::openSansSemiboldSize)),
      boldFace (readTypeface (themefonts::openSansBold, themefonts::openSansBoldSize)),
      regular16 (fontOn (regularFace, 16.0f)),
      regular18 (fontOn (regularFace, 18.0f)),
      semibold16 (fontOn (semiboldFace, 16.0f)),
      semibold18 (fontOn (semiboldFace, 18.0f))
{
    // These are the values that findColour() returns where a component has no colour of its own;
    // the menu and combo box code below reads its text colours that way.
    setColour (juce::Label::textColourId, darkText);
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xFEF1F0ED));
    setColour (juce::TextEditor::textColourId, darkText);
    setColour (juce::CaretComponent::caretColourId, darkText);
    setColour (juce::TextEditor::highlightColourId, redAccent);
    setColour (juce::TextEditor::highlightedTextColourId, lightBackground);
    setColour (juce::HyperlinkButton::textColourId, redAccent);
    setColour (juce::ProgressBar::foregroundColourId, redAccent);
    setColour (juce::ProgressBar::backgroundColourId, lightGrey);
    setColour (juce::PopupMenu::textColourId, darkText);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, redAccent);
    setColour (juce::PopupMenu::highlightedTextColourId, lightBackground);
    setColour (juce::AlertWindow::textColourId, darkText);
    setColour (juce::ComboBox::textColourId, darkText);
    setColour (juce::ListBox::backgroundColourId, lightBackground);

    // The tick's outline in a unit square, closed so that it can be filled. drawTickBox() scales
    // it: in a box 22 pixels wide the inner width is 20, and the tick runs from about x = 2.4 to x
    // = 19.6.
    tickShape.startNewSubPath (0.2043f, 0.3771f);
    tickShape.lineTo (0.3829f, 0.5557f);
    tickShape.lineTo (0.7957f, 0.1429f);
    tickShape.lineTo (0.9286f, 0.2757f);
    tickShape.lineTo (0.3829f, 0.8214f);
    tickShape.lineTo (0.0714f, 0.5093f);
    tickShape.closeSubPath();
}

SnowWhiteTheme::~SnowWhiteTheme() = default;

// The theme is built at the first call and destroyed while the program exits, so components that
// use it must be gone by then.
SnowWhiteTheme& SnowWhiteTheme::getInstance()
{
    static SnowWhiteTheme theme;
    return theme;
}

// The result may be null if the typeface could not be read. The regular face leaves the switch and
// shares the last return, which also serves a value outside the three names.
const juce::Typeface::Ptr& SnowWhiteTheme::faceFor (Face face) const noexcept
{
    switch (face)
    {
        case Face::semibold: return semiboldFace;
        case Face::bold:     return boldFace;
        case Face::regular:  break;
    }

    return regularFace;
}

// A face that could not be read still gives a usable font of the wanted height, JUCE's default
// one.
juce::Font SnowWhiteTheme::getFont (Face face, float height) const
{
    return fontOn (faceFor (face), height);
}

// getFont() does not show that a face is missing, since it falls back silently; this tells the two
// cases apart.
bool SnowWhiteTheme::hasTypeface (Face face) const noexcept
{
    return faceFor (face) != nullptr;
}

//==============================================================================
void SnowWhiteTheme::drawScrollbarButton (juce::Graphics& g, juce::ScrollBar& bar, int width, int height,
                                          int buttonDirection, bool isScrollbarVertical,
                                          bool isMouseOverButton, bool isButtonDown)
{
    const auto a = alphaFor (bar.isEnabled());
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);

    // The edge that faces the track: directions are 0 up, 1 right, 2 down, 3 left.
    g.setColour (lightGrey.withAlpha (a));

    // This line lies on the outermost pixel, outside the body filled below, so it still shows
    // through the faint dark outline drawn later.
    switch (buttonDirection)
    {
        case 0:  g.fillRect (0, height - 1, width, 1); break;
        case 1:  g.fillRect (0, 0, 1, height); break;
        case 2:  g.fillRect (0, 0, width, 1); break;
        default: g.fillRect (width - 1, 0, 1, height); break;
    }

    juce::ignoreUnused (isScrollbarVertical);
    const auto body = nonNegative (1.0f, 1.0f, w - 2.0f, h - 2.0f);
    // Up and left buttons take the reversed gradient at rest and the normal one while down; right
    // and down buttons do the opposite. The comparison works as an exclusive or: an up button at
    // rest gives false != true, so its gradient is reversed.
    const auto pointsBack = buttonDirection == 0 || buttonDirection == 3;
    g.setGradientFill (raisedGradient (body, a, isButtonDown != pointsBack));
    g.fillRect (body);

    g.setColour (juce::Colours::black.withAlpha (0.1f * a));
    g.drawRect (0, 0, width, height, 1);
    g.setColour (juce::Colours::white.withAlpha (0.2f * a));
    g.drawRect (nonNegative (2.0f, 2.0f, w - 4.0f, h - 4.0f), 1.0f);

    if (isMouseOverButton && ! isButtonDown)
    {
        g.setColour (juce::Colours::white.withAlpha (a));
        g.fillRect (body);
    }

    juce::Path arrow;
    arrow.addTriangle (0.5f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f);
    // The triangle points up and is turned clockwise about the centre of its unit square, a
    // quarter turn per step: direction 1 points right, 2 down and 3 left.
    arrow.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi * static_cast<float> (buttonDirection), 0.5f, 0.5f));
    drawEmbossedShape (g, arrow, nonNegative (6.0f, 6.0f, w - 12.0f, h - 12.0f), a);
}

// Paints the track first, with a line along its left or top edge, then the thumb over it: a grey
// body, a light fade at both ends, an outline and the grip lines.
void SnowWhiteTheme::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                    bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                    bool isMouseOver, bool isMouseDown)
{
    juce::ignoreUnused (isMouseOver, isMouseDown);
    const auto a = alphaFor (bar.isEnabled());

    g.setColour (lightGrey.withAlpha (0.3f * a));
    g.fillRect (x, y, width, height);

    g.setColour (lightGrey.withAlpha (a));

    if (isScrollbarVertical)
        g.fillRect (x, y, 1, height);
    else
        g.fillRect (x, y, width, 1);

    // Without a thumb the bar is finished once the track is drawn.
    if (thumbSize <= 0)
        return;

    const auto thickness = isScrollbarVertical ? width : height;
    // The thumb keeps 2 pixels free on the side of the track's line and 1 on the other: a bar 22
    // pixels wide at x = 0 gives a thumb from x = 2 with a width of 19.
    const auto thumb = isScrollbarVertical
                           ? juce::Rectangle<int> (x + 2, thumbStartPosition, thickness - 3, thumbSize)
                           : juce::Rectangle<int> (thumbStartPosition, y + 2, thumbSize, thickness - 3);

    // A bar of 3 pixels or less leaves no width for the thumb.
    if (thumb.isEmpty())
        return;

    g.setColour (lightGrey.withAlpha (a));
    // The fill stays one pixel inside the thumb, which leaves the rim to the outline drawn further
    // down.
    g.fillRect (thumb.reduced (1));
    g.setColour (juce::Colours::white.withAlpha (0.2f * a));
    g.fillRect (thumb.reduced (1));

    // Each end fades from the light background towards the middle.
    const auto shortSide = static_cast<float> (juce::jmin (thumb.getWidth(), thumb.getHeight()));
    const auto thumbF = thumb.toFloat();
    // Each end is a square as long as the thumb is thick. On a thumb shorter than two such squares
    // they overlap, and the two fades are painted over each other.
    const auto start = isScrollbarVertical ? thumbF.withHeight (shortSide) : thumbF.withWidth (shortSide);
    const auto end = isScrollbarVertical ? thumbF.withTop (thumbF.getBottom() - shortSide)
                                         : thumbF.withLeft (thumbF.getRight() - shortSide);
    const auto fade = lightGrey.withAlpha (0.0f);

    if (isScrollbarVertical)
    {
        g.setGradientFill ({ lightBackground.withAlpha (a), 0.0f, start.getY(), fade, 0.0f, start.getBottom(), false });
        g.fillRect (start.reduced (1.0f));
        // The gradient starts at the outer edge here too, so its points run from the bottom
        // upwards.
        g.setGradientFill ({ lightBackground.withAlpha (a), 0.0f, end.getBottom(), fade, 0.0f, end.getY(), false });
        g.fillRect (end.reduced (1.0f));
    }
    else
    {
        g.setGradientFill ({ lightBackground.withAlpha (a), start.getX(), 0.0f, fade, start.getRight(), 0.0f, false });
        g.fillRect (start.reduced (1.0f));
        g.setGradientFill ({ lightBackground.withAlpha (a), end.getRight(), 0.0f, fade, end.getX(), 0.0f, false });
        g.fillRect (end.reduced (1.0f));
    }

    g.setColour (juce::Colours::black.withAlpha (0.1f * a));
    g.drawRect (thumb, 1);

    // Grip lines across the thumb, 5 pixels in from each side, near both ends.
    const auto drawGrip = [&] (int offset)
    {
        // A grip is two pixels thick, a white line followed by a grey one, which makes it look
        // like a ridge.
        for (const auto& [line, colour] : { std::pair { 0, juce::Colours::white }, std::pair { 1, gripGrey } })
        {
            g.setColour (colour.withAlpha (a));

            if (isScrollbarVertical)
                g.fillRect (thumb.getX() + 5, thumb.getY() + offset + line, thumb.getWidth() - 10, 1);
            else
                g.fillRect (thumb.getX() + offset + line, thumb.getY() + 5, 1, thumb.getHeight() - 10);
        }
    };

    const auto length = isScrollbarVertical ? thumb.getHeight() : thumb.getWidth();

    // The offsets at the far end are 2 larger because a grip extends away from its offset. On a
    // thumb 100 long the near grips start at 6, 9 and 12, the far ones at 92, 89 and 86; the
    // outermost far grip covers 92 and 93, leaving 6 pixels free at that end as at the other. The
    // two groups stay apart from a length of 28.
    for (const auto offset : { 6, 9, 12 })
        drawGrip (offset);

    for (const auto offset : { 8, 11, 14 })
        drawGrip (length - offset);
}

// At the default width of 22 the thumb is 19 pixels thick, so this minimum keeps it longer than it
// is thick.
int SnowWhiteTheme::getMinimumScrollbarThumbSize (juce::ScrollBar&) { return 22; }
int SnowWhiteTheme::getDefaultScrollbarWidth() { return 22; }
int SnowWhiteTheme::getScrollbarButtonSize (juce::ScrollBar& bar)
{
    // The size wanted is the button's length along the bar, derived from the bar's thickness: a
    // bar 22 pixels thick gets buttons 21 long.
    const auto thickness = bar.isVertical() ? bar.getWidth() : bar.getHeight();
    return thickness - 1;
}

//==============================================================================
void SnowWhiteTheme::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool isMouseOverButton, bool isButtonDown)
{
    // The colour JUCE passes is ignored, so a background colour set on a button has no effect with
    // this theme.
    drawRaisedShape (g, button.getLocalBounds().toFloat(), button.isEnabled(), isButtonDown, isMouseOverButton);
}

// The button's height is not used: the text is 16 high on tall and low buttons alike.
juce::Font SnowWhiteTheme::getTextButtonFont (juce::TextButton&, int) { return semibold16; }

void SnowWhiteTheme::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto a = alphaFor (button.isEnabled());
    const auto w = button.getWidth();
    const auto h = button.getHeight();

    // The text is drawn twice, a white copy one pixel lower and the dark one over it, which makes
    // it look engraved. Both boxes are h - 1 high, so the two copies are fitted alike and differ
    // just by that pixel.
    g.setFont (getTextButtonFont (button, h));
    g.setColour (juce::Colours::white.withAlpha (0.75f * a));
    g.drawFittedText (button.getButtonText(), 0, 1, w, h - 1, juce::Justification::centred, 1);
    g.setColour (darkText.withAlpha (a));
    g.drawFittedText (button.getButtonText(), 0, 0, w, h - 1, juce::Justification::centred, 1);
}

void SnowWhiteTheme::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isMouseOverButton,
                                       bool isButtonDown)
{
    const auto h = button.getHeight();
    const auto side = static_cast<float> (h);
    // The tick box is a square as high as the button, placed at its left edge.
    drawTickBox (g, button, 0.0f, 0.0f, side, side, button.getToggleState(), button.isEnabled(),
                 isMouseOverButton, isButtonDown);

    if (button.getButtonText().isEmpty())
        return;

    g.setFont (getFont (Face::regular, 17.0f));
    g.setColour (darkText.withAlpha (alphaFor (button.isEnabled())));
    // The text starts 5 pixels after the box: a button of 120 x 24 puts it at x = 29 with a width
    // of 91. A button narrower than that start would give a negative width, hence the lower limit
    // of 0. The text may wrap to up to 10 lines.
    g.drawFittedText (button.getButtonText(), h + 5, 0, juce::jmax (0, button.getWidth() - h - 5), h,
                      juce::Justification::centredLeft, 10);
}

void SnowWhiteTheme::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                  bool ticked, bool isEnabled, bool, bool)
{
    const auto a = alphaFor (isEnabled);
    drawSunkenBox (g, { x, y, w, h }, a);

    if (! ticked)
        return;

    // The unit square is scaled to the inside of the box first and moved afterwards; in the other
    // order the one-pixel offset would be scaled as well.
    const auto place = juce::AffineTransform::scale (juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f))
                           .translated (x + 1.0f, y + 1.0f);
    // The shadow is the same tick one pixel lower, painted first so that the red one covers most
    // of it.
    g.setColour (tickShadow.withAlpha (a));
    g.fillPath (tickShape, place.translated (0.0f, 1.0f));
    g.setColour (redAccent.withAlpha (a));
    g.fillPath (tickShape, place);
}

//==============================================================================
juce::AlertWindow* SnowWhiteTheme::createAlertWindow (const juce::String& title, const juce::String& message,
                                                      const juce::String& button1, const juce::String& button2,
                                                      const juce::String& button3, juce::MessageBoxIconType iconType,
                                                      int numButtons, juce::Component* associatedComponent)
{
    // The theme is the window's look while create() adds the buttons. The finished window then
    // takes the look of the associated component, or without one goes back to the look it
    // inherits, so that look decides how the box is drawn.
    auto* window = ScreenFittingAlertWindow::create (*this, title, message, button1, button2, button3, iconType,
                                                     numButtons, associatedComponent);

    if (associatedComponent != nullptr)
        window->setLookAndFeel (&associatedComponent->getLookAndFeel());
    else
        window->setLookAndFeel (nullptr);

    return window;
}

// Background, text and outline are drawn, but no icon, whatever icon type the window was given.
// The colours are asked from the window, so a colour set on it wins over the theme's.
void SnowWhiteTheme::drawAlertBox (juce::Graphics& g, juce::AlertWindow& window, const juce::Rectangle<int>& textArea,
                                   juce::TextLayout& layout)
{
    g.fillAll (lightBackground);

    g.setColour (window.findColour (juce::AlertWindow::textColourId));
    layout.draw (g, textArea.toFloat());

    g.setColour (window.findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (window.getLocalBounds(), 1);
}

// JUCE makes the title font by boldening the message font, which drops the
// typeface and looks the font up by name on the machine: the bold face is
// handed out instead.
juce::Font SnowWhiteTheme::getAlertWindowTitleFont() { return getFont (Face::bold, regular18.getHeight() * 1.1f); }
juce::Font SnowWhiteTheme::getAlertWindowMessageFont() { return regular18; }
juce::Font SnowWhiteTheme::getAlertWindowFont() { return regular18; }

//==============================================================================
void SnowWhiteTheme::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // The editor's background colour works as a switch here: a fully transparent one leaves the
    // editor without a box, and other values have no influence on the fill below.
    if (editor.findColour (juce::TextEditor::backgroundColourId).isTransparent())
        return;

    const auto a = alphaFor (editor.isEnabled());
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);

    // A single line gets the white sunken box. A multi-line editor gets a flat one without the
    // inner shadow.
    if (! editor.isMultiLine())
    {
        drawSunkenBox (g, { w, h }, a);
        return;
    }

    g.setColour (lightBackground.withAlpha (a));
    g.fillRoundedRectangle (nonNegative (1.0f, 1.0f, w - 2.0f, h - 2.0f), 2.0f);
    g.setColour (juce::Colours::black.withAlpha (0.1f * a));
    g.drawRoundedRectangle (nonNegative (0.5f, 0.5f, w - 1.0f, h - 1.0f), 2.5f, 1.0f);
}

// Left empty because fillTextEditorBackground() has already drawn the border; JUCE's own outline
// would be painted over it.
void SnowWhiteTheme::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}

//==============================================================================
void SnowWhiteTheme::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // The same two colours as a raised body, spread over the menu's whole height.
    g.setGradientFill ({ lightBackground.darker (0.02f), 0.0f, 0.0f,
                         lightGrey.darker (0.06f), 0.0f, static_cast<float> (height), false });
    g.fillAll();

    g.setColour (juce::Colours::black.withAlpha (0.1f));
    g.drawRect (0, 0, width, height, 1);
    g.setColour (juce::Colours::white.withAlpha (0.2f));
    g.drawRect (1, 1, width - 2, height - 2, 1);
}

// Takes one of three ways: a separator is drawn here, an item with an icon or without a tick goes
// to JUCE unchanged, and a ticked item without an icon gets JUCE's drawing with a dot added.
void SnowWhiteTheme::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                        bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                        const juce::String& text, const juce::String& shortcutKeyText,
                                        const juce::Drawable* icon, const juce::Colour* textColourToUse)
{
    if (isSeparator)
    {
        // A grey line in the middle with a white one below it: an area at y = 10 with a height of
        // 8 has them at 14 and 15.
        const auto y = area.getY() + area.getHeight() / 2;
        g.setColour (lightGrey);
        g.fillRect (area.getX(), y, area.getWidth(), 1);
        g.setColour (juce::Colours::white.withAlpha (0.4f));
        g.fillRect (area.getX(), y + 1, area.getWidth(), 1);
        return;
    }

    if (icon != nullptr || ! isTicked)
    {
        LookAndFeel_V2::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                           text, shortcutKeyText, icon, textColourToUse);
        return;
    }

    // A ticked item without an icon: JUCE's item without its tick, then a dot
    // where the tick would be.
    LookAndFeel_V2::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, false, hasSubMenu,
                                       text, shortcutKeyText, icon, textColourToUse);

    // The order of these steps counts: the highlight replaces even a colour given for the item,
    // and an inactive item is then faded, highlighted or not.
    auto colour = textColourToUse != nullptr ? *textColourToUse : findColour (juce::PopupMenu::textColourId);

    if (isHighlighted)
        colour = findColour (juce::PopupMenu::highlightedTextColourId);

    if (! isActive)
        colour = colour.withMultipliedAlpha (0.3f);

    // Repeats the layout of JUCE's item so that the dot lands in the column of the tick. For an
    // item 24 high the strip is 22 * 5 / 4 = 27 wide and shrinks to 21 x 16; the font limit is 24
    // / 1.3 = 18.5, so the dot is half of 16, 8 pixels across.
    auto r = area.reduced (1);
    const auto iconArea = r.removeFromLeft ((r.getHeight() * 5) / 4).reduced (3).toFloat();
    const auto maxFontHeight = static_cast<float> (area.getHeight()) / 1.3f;
    const auto diameter = 0.5f * juce::jmin (iconArea.getHeight(), maxFontHeight);

    g.setColour (colour);
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (iconArea.getCentre()));
}

juce::Font SnowWhiteTheme::getPopupMenuFont() { return regular16; }

//==============================================================================
void SnowWhiteTheme::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX,
                                   int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    const auto a = alphaFor (box.isEnabled());
    drawSunkenBox (g, { static_cast<float> (width), static_cast<float> (height) }, a);

    // Sets the button inside the sunken box, 1 pixel from the left of the place JUCE gives it and
    // 2 from its other sides.
    const auto button = nonNegative (static_cast<float> (buttonX + 1), static_cast<float> (buttonY + 2),
                                     static_cast<float> (buttonW - 3), static_cast<float> (buttonH - 4));
    // JUCE passes no mouse-over state to this method, so the button is drawn without the hover
    // fill.
    drawRaisedShape (g, button, box.isEnabled(), isButtonDown, false);

    // The arrow is 45 % of the button's width and half as high as wide: a place 23 pixels wide
    // gives a button of 20 and an arrow of 9 x 4.5.
    const auto triangleWidth = 0.45f * juce::jmax (0.0f, static_cast<float> (buttonW - 3));
    const auto triangle = juce::Rectangle<float> (triangleWidth, triangleWidth * 0.5f).withCentre (button.getCentre());
    juce::Path arrow;
    arrow.addTriangle (triangle.getTopLeft(), triangle.getTopRight(), { triangle.getCentreX(), triangle.getBottom() });

    // Multiplying keeps an alpha that the box's text colour may already have.
    g.setColour (box.findColour (juce::ComboBox::textColourId).withMultipliedAlpha (a));
    g.fillPath (arrow);
}

juce::Font SnowWhiteTheme::getComboBoxFont (juce::ComboBox&) { return semibold18; }

//==============================================================================
void SnowWhiteTheme::fillResizableWindowBackground (juce::Graphics& g, int, int, const juce::BorderSize<int>&,
                                                    juce::ResizableWindow&)
{
    g.fillAll (lightBackground);
}

// Left empty so that JUCE's window frame is not drawn; the background fill reaches the window's
// edge.
void SnowWhiteTheme::drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&,
                                                juce::ResizableWindow&)
{
}

void SnowWhiteTheme::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                 int, int, const juce::Image*, bool)
{
    // The bar is one pixel lower than the title area, so a height below 2 would leave nothing to
    // fill.
    if (w < 1 || h < 2)
        return;

    const auto bar = juce::Rectangle<float> (static_cast<float> (w), static_cast<float> (h - 1));
    g.setGradientFill (raisedGradient (bar, 1.0f, false));
    g.fillRect (bar);

    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.drawRect (1, 1, w - 2, h - 3, 1);
    g.setColour (juce::Colours::black.withAlpha (0.1f));
    // The lowest row, which the bar leaves free, takes the dark line that divides the title from
    // the content.
    g.drawHorizontalLine (h - 1, 1.0f, static_cast<float> (w - 1));

    g.setFont (regular18);
    g.setColour (juce::Colours::white.withAlpha (0.75f));
    // The title is centred across the whole width and not in the space JUCE offers beside the
    // buttons. A title too long for the width is cut without an ellipsis.
    g.drawText (window.getName(), 0, 1, w, h - 1, juce::Justification::centred, false);
    g.setColour (darkText);
    g.drawText (window.getName(), 0, 0, w, h - 1, juce::Justification::centred, false);
}

// Makes a new button for one of the three known types and hands it to the caller to own; another
// type gives null.
juce::Button* SnowWhiteTheme::createDocumentWindowButton (int buttonType)
{
    if (buttonType == juce::DocumentWindow::closeButton)
    {
        auto cross = strokedLines ({ { 0.0f, 0.0f, 1.0f, 1.0f }, { 1.0f, 0.0f, 0.0f, 1.0f } });
        return new WindowButton ("close", cross, cross);
    }

    if (buttonType == juce::DocumentWindow::minimiseButton)
    {
        auto line = strokedLines ({ { 0.0f, 0.5f, 1.0f, 0.5f } });
        return new WindowButton ("minimise", line, line);
    }

    if (buttonType == juce::DocumentWindow::maximiseButton)
    {
        auto plus = strokedLines ({ { 0.5f, 0.0f, 0.5f, 1.0f }, { 0.0f, 0.5f, 1.0f, 0.5f } });

        juce::Path outline;
        // The window behind: an open line from (45, 100) round to (100, 45) that stops where the
        // front square begins. These shapes use units of 100 where the other signs use 1, which
        // makes no difference because the sign is scaled to its area when drawn.
        outline.startNewSubPath (45.0f, 100.0f);
        outline.lineTo (0.0f, 100.0f);
        outline.lineTo (0.0f, 0.0f);
        outline.lineTo (100.0f, 0.0f);
        outline.lineTo (100.0f, 45.0f);
        outline.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);

        juce::Path restore;
        // The signs are filled, so the lines have to become areas. With the stroke the shape
        // measures 145 + 30 = 175 units, so in a 12-pixel area the lines are about 2 pixels thick.
        juce::PathStrokeType (30.0f).createStrokedPath (restore, outline);

        // The window sets the toggle state while it is full screen.
        return new WindowButton ("maximise", plus, restore);
    }

    return nullptr;
}

// Places square buttons from the outer edge inwards with no gap between them. A title bar 26 high
// gives buttons of 20 with 3 pixels above and below; on the right the first starts 23 pixels
// before the bar's end, which leaves 3 there too.
void SnowWhiteTheme::positionTitleBarButtons (juce::Rectangle<int> titleBar, juce::Button* minimiseButton,
                                              juce::Button* maximiseButton, juce::Button* closeButton, bool onLeft)
{
    const auto side = titleBar.getHeight() - 6;
    const auto y = titleBar.getY() + 3;
    auto x = onLeft ? titleBar.getX() + 3 : titleBar.getRight() - titleBar.getHeight() + 3;
    const auto step = onLeft ? side : -side;

    // The close button comes first and so lies outermost on either side. On the right the row is
    // filled backwards, so it reads minimise, maximise, close from left to right.
    const auto order = onLeft ? std::array { closeButton, minimiseButton, maximiseButton }
                              : std::array { closeButton, maximiseButton, minimiseButton };

    for (auto* button : order)
    {
        // A missing button does not move x, so the next one takes its place and no hole is left.
        if (button == nullptr)
            continue;

        button->setBounds (x, y, side, side);
        x += step;
    }
}

void SnowWhiteTheme::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY,
                                                    int titleBarW, int titleBarH, juce::Button* minimiseButton,
                                                    juce::Button* maximiseButton, juce::Button* closeButton,
                                                    bool positionTitleBarButtonsOnLeft)
{
    positionTitleBarButtons ({ titleBarX, titleBarY, titleBarW, titleBarH }, minimiseButton, maximiseButton,
                             closeButton, positionTitleBarButtonsOnLeft);
}

//==============================================================================
void SnowWhiteTheme::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                               juce::Image& cachedImage)
{
    // Blurring a shadow is slow, so it is painted once into the image JUCE keeps for the box and
    // used again until that image is null.
    if (cachedImage.isNull())
    {
        // The image is cleared to transparent first, so that nothing but the shadow covers what
        // lies behind the box.
        cachedImage = juce::Image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        juce::Graphics shadowGraphics (cachedImage);
        juce::DropShadow (juce::Colours::black.withAlpha (0.7f), 8, { 0, 2 }).drawForPath (shadowGraphics, path);
    }

    g.drawImageAt (cachedImage, 0, 0);
    g.setColour (lightBackground);
    // The body covers the part of the shadow that falls inside the shape, which leaves the soft
    // rim outside it.
    g.fillPath (path);
    g.setColour (juce::Colours::black.withAlpha (0.1f));
    g.strokePath (path, juce::PathStrokeType (2.0f));
}

} // namespace zt
