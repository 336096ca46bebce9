#include "product_ui/AppLookAndFeel.h"

#include "engine/product/Resources.h"
#include "framework/resources/StuffRepository.h"
#include "framework/util/RoundedCorners.h"
#include "framework_ui/DrawableButton.h"

namespace
{
    const juce::BorderSize<int> holeInsets (2);

    // Colours are ARGB, so this is black at 0x66 of 0xff, or 40% opacity, and what lies under a
    // shadow still shows through.
    const juce::Colour shadow { 0x66000000 };
    const juce::Colour lightText { 0xffdddddd };
    const juce::Colour orange { 0xffff8800 };
    const juce::Colour red { 0xffff0000 };
    const juce::Colour fieldFill { 0xff242424 };
    const juce::Colour pressedFill { 0xff444444 };

    constexpr const char* regularFace = "Myriad Pro Regular";
    constexpr const char* boldFace = "Myriad Pro Bold";

    /** The drawing twice: first in the shadow colour one pixel lower, then
        in the colour. */
    template <typename Draw>
    void drawWithShadow (juce::Graphics& g, juce::Colour colour, Draw&& draw)
    {
        // The callback gets the number of pixels to move down and runs twice. The colour is set
        // here before each run, so a callback that set its own would lose the shadow. The shadow
        // goes first so that the coloured drawing covers it where they overlap.
        g.setColour (shadow);
        draw (1);
        g.setColour (colour);
        draw (0);
    }

    // Keeps the position and raises a negative width or height to 0. Callers subtract fixed
    // margins without checking first: the thumb of a scroll bar 3 pixels wide would come out at 3
    // - 4 = -1 and becomes 0 here.
    template <typename ValueType>
    juce::Rectangle<ValueType> withNonNegativeSize (juce::Rectangle<ValueType> r)
    {
        return r.withSize (juce::jmax (ValueType(), r.getWidth()), juce::jmax (ValueType(), r.getHeight()));
    }

    // With a hole, 80 by 20 becomes (2, 2, 76, 16). A component less than 4 pixels wide or high
    // gets a negative size from this, so callers must clamp the result once they have taken off
    // their own margins.
    juce::Rectangle<int> withoutHole (const juce::Component& component)
    {
        const auto bounds = component.getLocalBounds();
        return AppLookAndFeel::hasHole (component) ? holeInsets.subtractedFrom (bounds) : bounds;
    }

    /** The framed field of buttons and combo boxes: 1.5 pixels in, so the
        3-pixel outline ends at the bounds. */
    juce::Rectangle<float> fieldArea (const juce::Component& component)
    {
        return withNonNegativeSize (component.getLocalBounds().toFloat().reduced (1.5f));
    }

    void fillEllipseWith (juce::Graphics& g, juce::Rectangle<float> area, const juce::ColourGradient& gradient)
    {
        g.setGradientFill (gradient);
        g.fillEllipse (area);
    }

    juce::ColourGradient vertical (juce::Colour top, juce::Colour bottom, juce::Rectangle<float> area)
    {
        return { top, area.getCentreX(), area.getY(), bottom, area.getCentreX(), area.getBottom(), false };
    }

    // A radial gradient around the first point: its colour there, the half colour midway, and
    // fully transparent from the distance of the second point outwards.
    juce::ColourGradient glow (juce::Colour centre, juce::Colour half, juce::Point<float> from, juce::Point<float> to)
    {
        juce::ColourGradient gradient (centre, from, juce::Colour (0x00ffffff), to, true);
        gradient.addColour (0.5, half);
        return gradient;
    }
}

void AppLookAndFeel::installAsProductLook()
{
    Resources::setLookAndFeelFactory (&AppLookAndFeel::create);
}

//==============================================================================
AppLookAndFeel::AppLookAndFeel (const zt::StuffRepository* repositoryToUse)
    : IconInProperties (repositoryToUse),
      textButtonFont (font (boldFace, 12.65f)),
      toggleButtonFont (font (regularFace, 13.8f)),
      comboBoxFont (font (boldFace, 12.65f)),
      popupMenuFont (font (boldFace, 13.8f)),
      windowTitleFont (font (regularFace, 20.7f)),
      alertFont (font (regularFace, 16.1f)),
      alertTitleFont (font (boldFace, 16.1f * 1.1f)),
      tooltipTitleFont (font (boldFace, 14.95f)),
      tooltipTextFont (font (regularFace, 13.8f))
{
    const auto text = lightText;

    // These defaults serve widgets that ask the look for a colour by id. Most painting methods
    // below use their own constants instead, so changing an id here does not recolour buttons or
    // menus.
    setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00000000));
    for (const int id : std::initializer_list<int> { juce::ListBox::textColourId, juce::ListBox::outlineColourId, juce::Label::textColourId,
                           juce::ComboBox::textColourId, juce::AlertWindow::textColourId, juce::TextEditor::textColourId,
                           juce::CaretComponent::caretColourId })
        setColour (id, text);

    setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff000000));
    for (const int id : std::initializer_list<int> { juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId,
                           juce::TextEditor::highlightColourId })
        setColour (id, orange);

    setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xff101010));
    // drawScrollbar() reads these two back through the bar's findColour(), so a colour set on a
    // single bar takes precedence over them.
    setColour (juce::ScrollBar::backgroundColourId, juce::Colour (0xff111111));
    setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff333333));
}

AppLookAndFeel::~AppLookAndFeel() = default;

// The caller owns the new look. The look refers to the repository by pointer and still asks it for
// drawables while painting, so the repository must outlive it.
std::unique_ptr<juce::LookAndFeel> AppLookAndFeel::create (zt::StuffRepository& repositoryToUse)
{
    return std::make_unique<AppLookAndFeel> (&repositoryToUse);
}

// The constructor calls this from its initialiser list to build the font members. That works
// because base classes are constructed before members, so the inherited repository pointer is
// already set.
juce::Font AppLookAndFeel::font (const char* faceName, float height) const
{
    return repository != nullptr ? repository->getFont (faceName, height) : juce::Font (height);
}

void AppLookAndFeel::drawDrawable (juce::Graphics& g, const juce::String& name, juce::Rectangle<float> area, int placement) const
{
    // The drawable is looked up again on each call and not kept, so a null repository or an
    // unknown name simply leaves the area as it was.
    if (auto* drawable = repository != nullptr ? repository->getDrawable (name) : nullptr)
        drawable->drawWithin (g, area, placement, 1.0f);
}

bool AppLookAndFeel::hasHole (const juce::Component& component)
{
    return (bool) component.getProperties().getWithDefault ("withHole", false);
}

float AppLookAndFeel::getRotaryAngle (float position, float startAngle, float endAngle)
{
    // The ends are returned directly because start + 1 * (end - start) can differ from end by a
    // rounding error. In between the angle is linear: position 0.5 between 2 and 8 gives 5.
    // Positions outside 0 to 1 are not clamped and run past the ends.
    if (position == 0.0f)
        return startAngle;

    if (position == 1.0f)
        return endAngle;

    return startAngle + position * (endAngle - startAngle);
}

//==============================================================================
bool AppLookAndFeel::areScrollbarButtonsVisible()
{
    return false;
}

void AppLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                    bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    g.setColour (bar.findColour (juce::ScrollBar::backgroundColourId));
    g.fillRect (x, y, width, height);

    // The thumb keeps 2 pixels free on both sides across the bar, so a vertical bar 12 wide has a
    // thumb 8 wide. Along the bar it uses the start and size as given.
    const auto thumb = isScrollbarVertical ? juce::Rectangle<int> (x + 2, thumbStartPosition, width - 4, thumbSize)
                                           : juce::Rectangle<int> (thumbStartPosition, y + 2, thumbSize, height - 4);
    g.setColour (bar.findColour (juce::ScrollBar::thumbColourId));
    g.fillRoundedRectangle (withNonNegativeSize (thumb).toFloat(), 3.0f);
}

//==============================================================================
void AppLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool, bool isPressed)
{
    // The field fills the whole bounds whether or not the button has a hole. Just the icon here,
    // and the text in drawButtonText(), move inwards for withHole.
    const auto area = fieldArea (button);

    // A corner stays square where the button joins a neighbour on either side.
    const auto left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const auto top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();
    const auto topLeft = ! (left || top), topRight = ! (right || top);
    const auto bottomRight = ! (right || bottom), bottomLeft = ! (left || bottom);

    g.setColour (isPressed ? pressedFill : fieldFill);
    zt::fillRoundedRectangleWithCorners (g, area, topLeft, topRight, bottomRight, bottomLeft, 3.0f);
    g.setColour (red);
    zt::drawRoundedRectangleWithCorners (g, area, topLeft, topRight, bottomRight, bottomLeft, 3.0f, 3.0f);

    const auto bounds = withoutHole (button);
    // The icon leaves one row free above and below. A button 24 high with a hole has bounds from 2
    // to 22, so the icon gets y 3 and height 18. The clamp is needed for buttons too low for these
    // margins.
    drawIcon (g, button, withNonNegativeSize (bounds.withTrimmedTop (1).withHeight (bounds.getHeight() - 2)).toFloat());
}

juce::Font AppLookAndFeel::getTextButtonFont (juce::TextButton& button, int)
{
    // A default of -1 stands for a property that is not set, and as it is exactly representable
    // the float comparison is reliable. Other values replace the height and keep the face. The
    // button height passed in plays no part.
    const auto height = (float) static_cast<double> (button.getProperties().getWithDefault ("font-height", -1));
    return height != -1.0f ? textButtonFont.withHeight (height) : textButtonFont;
}

void AppLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool isPressed)
{
    const auto b = withoutHole (button);
    g.setFont (getTextButtonFont (button, button.getHeight()));

    // The toggle state is tested first, so a button that is switched on keeps its colour while it
    // is pressed.
    const auto colour = button.getToggleState() ? juce::Colour (0xfff7931e)
                      : isPressed ? juce::Colour (0xffff9933)
                                  : lightText;

    drawWithShadow (g, colour, [&] (int down)
    {
        // The box gives up two rows so that the shadow fits too: at height 24 without a hole the
        // text has rows 1 to 22 and its shadow rows 2 to 23. The scale of 1.0 forbids squeezing,
        // so text that is too long is cut short with an ellipsis.
        g.drawFittedText (button.getButtonText(), withNonNegativeSize (juce::Rectangle<int> (b.getX(), b.getY() + 1 + down, b.getWidth(), b.getHeight() - 2)),
                          juce::Justification::centred, 1, 1.0f);
    });
}

void AppLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    auto area = button.getLocalBounds().toFloat();
    g.setColour (juce::Colour (0x16ffffff));
    g.fillRoundedRectangle (area, 4.0f);

    // removeFromLeft() also shrinks the area, and what is left is where the text goes: a button
    // 100 wide gives 20 to the tick and 80 to the text.
    const auto tickColumn = area.removeFromLeft (juce::jmin (area.getWidth(), 20.0f));
    drawDrawable (g, button.getToggleState() ? "/vector/icons/buttons/tick-on" : "/vector/icons/buttons/tick-off",
                  tickColumn, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);

    g.setFont (toggleButtonFont);
    g.setColour (lightText);
    // The last argument is the number of lines that fit, at 1.1 times the font height each. With a
    // height of 13.8 a line takes 15.18 pixels, so a button 24 high gets one line and one 32 high
    // gets two.
    g.drawFittedText (button.getButtonText(), area.getSmallestIntegerContainer(), juce::Justification::centredLeft,
                      (int) (area.getHeight() / (toggleButtonFont.getHeight() * 1.1f)));
}

void AppLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                  bool ticked, bool, bool, bool)
{
    // drawToggleButton() names the same two drawables itself and does not come through here, so a
    // new tick image has to be changed in both places.
    drawDrawable (g, ticked ? "/vector/icons/buttons/tick-on" : "/vector/icons/buttons/tick-off", { x, y, w, h },
                  juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}

//==============================================================================
juce::AlertWindow* AppLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                      const juce::String& button1, const juce::String& button2,
                                                      const juce::String& button3, juce::MessageBoxIconType iconType,
                                                      int numButtons, juce::Component* associatedComponent)
{
    auto* window = zt::FixedLookAndFeel::createAlertWindow (title, message, button1, button2, button3,
                                                            iconType, numButtons, associatedComponent);

    // The buttons exist once the base class has built the window, so they are marked afterwards.
    // The cast picks out the text buttons among the direct children; a button added to the window
    // later does not get the property. The window passes to the caller as the base class returned
    // it.
    for (auto i = window->getNumChildComponents(); --i >= 0;)
        if (auto* button = dynamic_cast<juce::TextButton*> (window->getChildComponent (i)))
            button->getProperties().set ("withHole", true);

    return window;
}

void AppLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                   juce::TextLayout& textLayout)
{
    paintWindowBackground (g, alert.getWidth(), alert.getHeight());

    // getLine (0) needs at least one line, so an empty layout gets no band.
    if (textLayout.getNumLines() > 0)
    {
        // A band behind the title line.
        const auto& firstLine = textLayout.getLine (0);
        // One value serves as left, top and right margin. With the text area starting at y 20 it
        // is 18, and in an alert 400 wide the band runs from x 18 over 400 - 36 = 364 pixels.
        const auto t = (float) (textArea.getY() - 2);
        g.setColour (juce::Colour (0x16ffffff));
        g.fillRoundedRectangle (t, t, (float) alert.getWidth() - 2.0f * t, firstLine.ascent + firstLine.descent + 5.0f, 4.0f);
    }

    textLayout.draw (g, textArea.toFloat());
}

juce::Font AppLookAndFeel::getAlertWindowTitleFont()   { return alertTitleFont; }
juce::Font AppLookAndFeel::getAlertWindowMessageFont() { return alertFont; }
juce::Font AppLookAndFeel::getAlertWindowFont()        { return alertFont; }

//==============================================================================
void AppLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // The stroke is 3 wide and centred on its path, so the path lies 1.5 pixels in: for a menu 100
    // wide it runs from 1.5 to 98.5 and the outline ends exactly at 0 and 100. Mitred joins keep
    // the corners square.
    const auto area = withNonNegativeSize (juce::Rectangle<float> (1.5f, 1.5f, (float) width - 3.0f, (float) height - 3.0f));
    g.setColour (fieldFill);
    g.fillRect (area);

    juce::Path outline;
    outline.addRectangle (area);
    g.setColour (red);
    g.strokePath (outline, juce::PathStrokeType (3.0f, juce::PathStrokeType::mitered));
}

void AppLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                        bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                        bool hasSubMenu, const juce::String& text, const juce::String&,
                                        const juce::Drawable*, const juce::Colour*)
{
    // The unnamed parameters, which are the shortcut text, the icon and the text colour, are not
    // drawn. An item that sets them looks like one that does not.
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    if (isHighlighted && ! isSeparator)
    {
        g.setGradientFill (vertical (juce::Colour (0xfff7931e), juce::Colour (0xffbf5313), area.toFloat()));
        g.fillRect (area);
        g.setColour (juce::Colour (0xfffbb03b));
        g.fillRect (x, y, w, 1);
    }

    if (isSeparator)
    {
        // A groove: a dark line over a light one, as long as the item is wide less twice its height.
        const auto length = juce::jmax (0, w - 2 * h);
        // Centres the groove: in an item 200 wide and 8 high it is 184 long and starts 8 pixels
        // in, on the fifth row. An item narrower than twice its height gets length 0.
        const auto lx = x + w / 2 - length / 2, ly = y + h / 2;
        g.setColour (juce::Colour (0xff181818));
        g.fillRect (lx, ly, length, 1);
        g.setColour (juce::Colour (0xff666666));
        g.fillRect (lx, ly + 1, length, 1);
        return;
    }

    // A square at the left is kept for the tick, and the text starts after it even when the item
    // is not ticked, so the texts of ticked and unticked items line up.
    const auto s = juce::jmin (w, h);
    g.setFont (popupMenuFont);

    const auto fs = (float) s, fh = (float) h;
    // The dot fills the middle third of that square in both directions: in an item 21 high and
    // wider than that it is 7 across and starts 7 pixels in.
    const juce::Rectangle<float> dot ((float) x + fs / 3.0f, (float) y + fh / 3.0f, fs - 2.0f * fs / 3.0f, fh - 2.0f * fh / 3.0f);

    juce::Path arrow;

    if (hasSubMenu)
    {
        // The arrow scales with the item height. At height 20 it is a = 6 high and b = 4.8 wide,
        // with its tip 3.36 pixels from the right edge and its base 8.16 from it.
        const auto a = 0.3f * fh, b = 0.8f * a, right = (float) (x + w), cy = (float) y + fh / 2.0f;
        arrow.addTriangle (right - 0.7f * b, cy, right - 1.7f * b, cy + a / 2.0f, right - 1.7f * b, cy - a / 2.0f);
    }

    drawWithShadow (g, isActive ? lightText : juce::Colour (0xff707070), [&] (int down)
    {
        g.drawFittedText (text, x + s, y + down, w - s, h, juce::Justification::centredLeft, 1, 1.0f);

        if (isTicked)
            g.fillEllipse (dot.translated (0.0f, (float) down));

        if (hasSubMenu)
            g.fillPath (arrow, juce::AffineTransform::translation (0.0f, (float) down));
    });
}

void AppLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                 const juce::String& sectionName)
{
    // Headers use 1.2 times the item font, but no more than the row height: 13.8 would grow to
    // 16.56, and a row 14 high limits it to 14.
    g.setFont (popupMenuFont.withHeight (juce::jmin (popupMenuFont.getHeight() * 1.2f, (float) area.getHeight())));

    g.setColour (juce::Colour (0x20ffffff));
    g.fillRoundedRectangle (withNonNegativeSize (area.reduced (2)).toFloat(), 4.0f);

    drawWithShadow (g, lightText, [&] (int down)
    {
        g.drawFittedText (sectionName, area.translated (0, down), juce::Justification::centred, 1, 1.0f);
    });
}

juce::Font AppLookAndFeel::getPopupMenuFont()
{
    return popupMenuFont;
}

//==============================================================================
void AppLookAndFeel::drawComboBox (juce::Graphics& g, int, int, bool isPressed,
                                   int arrowX, int arrowY, int arrowWidth, int arrowHeight, juce::ComboBox& box)
{
    const auto area = fieldArea (box);
    g.setColour (isPressed ? pressedFill : fieldFill);
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (red);
    g.drawRoundedRectangle (area, 3.0f, 3.0f);

    // The drawable is scaled down when it is too big for the arrow area but not enlarged when it
    // is smaller; it then sits at the left, centred vertically.
    drawDrawable (g, "/vector/icons/buttons/combo", juce::Rectangle<int> (arrowX, arrowY, arrowWidth, arrowHeight).toFloat(),
                  juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid | juce::RectanglePlacement::onlyReduceInSize);
}

juce::Font AppLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return comboBoxFont;
}

juce::Label* AppLookAndFeel::createComboBoxTextBox (juce::ComboBox& box)
{
    // The caller takes ownership of the label. Its border is set to 0 because
    // positionComboBoxText() already leaves the margins, and a border would add to them.
    auto* label = new juce::Label ({}, {});
    label->setFont (getComboBoxFont (box));
    label->setBorderSize (juce::BorderSize<int> (0));
    return label;
}

void AppLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Traced for a box 100 by 24: without a hole the label gets (10, 1, 68, 22); with one, x and
    // top grow by 2 and both sizes shrink by 4, which gives (12, 3, 64, 18). The guards turn sizes
    // too small for the margins into 0.
    auto x = 0, top = 1;
    auto w = juce::jmax (0, box.getWidth());
    auto h = box.getHeight() >= 3 ? box.getHeight() - 2 : 0;

    if (hasHole (box))
    {
        x += 2;
        top += 2;
        w = w >= 5 ? w - 4 : 0;
        h = h >= 5 ? h - 4 : 0;
    }

    // A left margin of up to 10 pixels, and room for the arrow at the right.
    const auto margin = juce::jmin (w, 10);
    label.setBounds (x + margin, top, juce::jmax (0, w - margin - 22), h);
}

//==============================================================================
void AppLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                       float position, float startAngle, float endAngle, juce::Slider& slider)
{
    // The knob is a circle as wide as the shorter side and starts at the top left corner of the
    // area, not in its middle: an area 40 by 60 leaves the lowest 20 rows free.
    const auto d = (float) juce::jmin (width, height);
    auto knob = juce::Rectangle<float> ((float) x, (float) y, d, d);

    if (hasHole (slider))
    {
        // Lit from below, shadowed at the top; the stop is counted from the bottom.
        const juce::Colour bottom (0x28ffffff), top (0x7f000000);
        juce::ColourGradient hole (bottom, knob.getCentreX(), knob.getBottom(), top, knob.getCentreX(), knob.getY(), false);
        hole.addColour (0.13, bottom.interpolatedWith (top, 0.5f));
        fillEllipseWith (g, knob, hole);

        // The black disc leaves one pixel of the lit ring visible, and the knob one pixel of
        // black. A hole 40 across thus holds a disc of 38 and a knob of 36.
        g.setColour (juce::Colour (0xff000000));
        g.fillEllipse (withNonNegativeSize (knob.reduced (1.0f)));
        knob = knob.reduced (2.0f);
    }

    const auto centre = knob.getCentre();
    fillEllipseWith (g, knob, vertical (juce::Colour (0xff4a4a4a), juce::Colour (0xff0f0f0f), knob));
    // Two glows lie over the base, a stronger one from the top edge and a weaker one from the
    // bottom edge, both gone by the centre. They must come before the cap, which is opaque and
    // leaves just the outer 2 pixels of them in view.
    fillEllipseWith (g, knob, glow (juce::Colour (0x4cffffff), juce::Colour (0x19ffffff), { centre.x, knob.getY() }, centre));
    fillEllipseWith (g, knob, glow (juce::Colour (0x19ffffff), juce::Colour (0x0cffffff), { centre.x, knob.getBottom() }, centre));

    const auto cap = withNonNegativeSize (knob.reduced (2.0f));
    fillEllipseWith (g, cap, vertical (juce::Colour (0xff4d4d4d), juce::Colour (0xff242424), cap));
    g.setColour (juce::Colour (0x0cffffff));
    g.drawEllipse (withNonNegativeSize (knob.reduced (1.5f)), 1.0f);

    // The rotation applies to whatever is drawn after it and is not undone here, so the pointer
    // has to come last. The pointer is laid out pointing straight up; its shadow offset turns
    // along with it and therefore points to the centre of the knob.
    g.addTransform (juce::AffineTransform::rotation (getRotaryAngle (position, startAngle, endAngle), centre.x, centre.y));

    const juce::Rectangle<float> pointer (centre.x - 1.0f, knob.getY() + 3.0f, 2.0f, 8.0f);
    drawWithShadow (g, lightText, [&] (int down) { g.fillRoundedRectangle (pointer.translated (0.0f, (float) down), 1.0f); });
}

//==============================================================================
juce::AttributedString AppLookAndFeel::createTooltipText (const juce::String& tooltip) const
{
    auto text = tooltip;
    juce::String title, remark;

    // The search starts at 1 to skip the opening star and yields -1 when no second star follows.
    // In "*Gain* Level | dB" the second star is at 5, so the title is "Gain" and the text "Level |
    // dB". Two stars in a row give an empty title and are dropped.
    if (text.startsWith ("*") && text.indexOf (1, "*") > 0)
    {
        const auto end = text.indexOf (1, "*");
        title = text.substring (1, end).trim();
        text = text.substring (end + 1).trim();
    }

    // Coming after the title has been cut off, this leaves a bar inside the title alone. The first
    // bar in the rest splits it, and further bars stay in the remark.
    if (text.containsChar ('|'))
    {
        remark = text.fromFirstOccurrenceOf ("|", false, false).trim();
        text = text.upToFirstOccurrenceOf ("|", false, false).trim();
    }

    juce::AttributedString styled;
    styled.setJustification (juce::Justification::left);

    if (title.isNotEmpty())
        styled.append (title + "\n", tooltipTitleFont, orange);

    styled.append (text, tooltipTextFont, juce::Colour (0xff000000));

    if (remark.isNotEmpty())
        styled.append ("\n" + remark, tooltipTextFont, red);

    return styled;
}

juce::TextLayout AppLookAndFeel::layoutTooltipText (const juce::String& text) const
{
    juce::TextLayout layout;
    layout.createLayout (createTooltipText (text), 300.0f);
    return layout;
}

juce::Rectangle<int> AppLookAndFeel::getTooltipBounds (const juce::String& text, juce::Point<int> screenPosition,
                                                       juce::Rectangle<int> parentArea)
{
    // drawTooltip() lays the text out again through the same method, so its lines break where they
    // were measured here.
    const auto layout = layoutTooltipText (text);
    // The extra 16 pixels are the margins drawTooltip() takes off again. A layout 120 by 30 gives
    // a tip of 136 by 46, where the text is drawn at (7, 8) in a box of 122 by 30. Change the two
    // together.
    const juce::Rectangle<int> bounds (screenPosition.x, screenPosition.y,
                                       juce::jmax (0, (int) layout.getWidth() + 16),
                                       juce::jmax (0, (int) layout.getHeight() + 16));

    // A tip near the edge of the screen or the parent would otherwise be cut off.
    return parentArea.isEmpty() ? bounds : bounds.constrainedWithin (parentArea);
}

void AppLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto w = juce::jmax (0, width);
    const auto h = juce::jmax (2, height) - 2;

    // A light top row, a gradient body and a darker bottom row.
    g.setColour (juce::Colour::greyLevel (0.96f));
    // Three overlapping fills, where the later ones leave a row of the earlier ones uncovered. In
    // a tip 46 high, h is 44: the light fill covers rows 0 to 43, the dark one 2 to 45 and the
    // gradient 1 to 44, so row 0 stays light and row 45 dark.
    g.fillRect (0, 0, w, h);
    g.setColour (juce::Colour::greyLevel (2.0f / 3.0f));
    g.fillRect (0, 2, w, h);
    g.setGradientFill ({ juce::Colour::greyLevel (0.92f), 0.0f, 1.0f,
                         juce::Colour::greyLevel (16.0f / 23.0f), 0.0f, (float) h + 1.0f, false });
    g.fillRect (0, 1, w, h);

    layoutTooltipText (text).draw (g, juce::Rectangle<int> (7, 8, w >= 15 ? w - 14 : 0,
                                                            juce::jmax (2, height) >= 17 ? height - 16 : 0).toFloat());
}

//==============================================================================
void AppLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool, bool)
{
    juce::Path corner;
    corner.addTriangle ((float) w, (float) h, 0.0f, (float) h, (float) w, 0.0f);
    g.setColour (juce::Colour (0xff000000));
    g.fillPath (corner);

    if (h >= 9)
    {
        g.setColour (juce::Colour (0xff4d4d4d));

        // Rows go up two pixels at a time, each two shorter, and end 2 pixels from the right edge.
        // At 16 by 16 they lie at y 13, 11, 9 and 7 with lengths 8, 6, 4 and 2. The width equals
        // lineY - 5, so stopping at 7 or below keeps it positive.
        for (int k = 0, lineY = h; lineY > 7; ++k)
        {
            lineY = h - 3 - 2 * k;
            g.fillRect (w - h + 6 + 2 * k, lineY, h - 8 - 2 * k, 1);
        }
    }

    if (w >= 10)
    {
        // Black columns cut the grey rows into dots, so they must be drawn second. At 16 by 16
        // they lie at x 12, 10, 8 and 6, which leaves 4, 3, 2 and 1 grey dots from the lowest row
        // up.
        g.setColour (juce::Colour (0xff000000));

        for (int k = 0, lineX = w; lineX > 7; ++k)
        {
            lineX = w - 4 - 2 * k;
            g.fillRect (lineX, h - w + 7 + 2 * k, 1, w - 9 - 2 * k);
        }
    }
}

void AppLookAndFeel::paintWindowBackground (juce::Graphics& g, int w, int h)
{
    g.setColour (juce::Colour (0xff000000));
    g.fillRect (0, 0, w, h);

    const juce::Rectangle<int> inner (1, 1, juce::jmax (0, w - 2), juce::jmax (0, h - 2));
    g.setColour (juce::Colour (0xff333333));
    g.fillRect (inner);
    g.setColour (juce::Colour (0x0cffffff));
    g.drawRect (inner, 1);
}

void AppLookAndFeel::fillResizableWindowBackground (juce::Graphics& g, int w, int h, const juce::BorderSize<int>&,
                                                    juce::ResizableWindow&)
{
    paintWindowBackground (g, w, h);
}

void AppLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                 int, int, const juce::Image*, bool)
{
    // The bar itself is not filled, so the window background shows behind the title. With a height
    // of 30, rows 27 and 28 become black and row 29 gets a faint light line.
    g.setColour (juce::Colour (0xff000000));
    g.fillRect (0, h - 3, w, 2);
    g.setColour (juce::Colour (0x0cffffff));
    g.fillRect (2, h - 1, juce::jmax (0, w - 4), 1);

    g.setFont (windowTitleFont);
    drawWithShadow (g, window.isActiveWindow() ? orange : lightText, [&] (int down)
    {
        // The title is centred on the whole bar; the title space and the icon passed in are not
        // used.
        g.drawFittedText (window.getName(), 0, down, w, h, juce::Justification::centred, 1, 1.0f);
    });
}

juce::Button* AppLookAndFeel::createDocumentWindowButton (int buttonType)
{
    if (buttonType != juce::DocumentWindow::closeButton)
        return nullptr;

    // The button is handed over as a raw pointer for the caller to own, including the empty one
    // returned below.
    auto* button = new zt::DrawableButton ("closeButton", juce::DrawableButton::ImageRaw);
    const auto* off = repository != nullptr ? repository->getDrawable ("/vector/icons/buttons/close-off") : nullptr;
    const auto* on = repository != nullptr ? repository->getDrawable ("/vector/icons/buttons/close-on") : nullptr;

    // Without its normal image the button stays empty, with no size.
    if (off == nullptr)
        return button;

    button->setImages (off, nullptr, on);

    // The size reaches from the origin to the farthest edge of either image, so an offset inside a
    // drawable is kept: bounds that start at 1 and are 14.5 wide need 15.5, rounded up to 16.
    auto size = off->getDrawableBounds();

    if (on != nullptr)
        size = size.getUnion (on->getDrawableBounds());

    button->setSize ((int) std::ceil (size.getRight()), (int) std::ceil (size.getBottom()));
    return button;
}

void AppLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                                    int titleBarH, juce::Button*, juce::Button*, juce::Button* closeButton,
                                                    bool positionTitleBarButtonsOnLeft)
{
    if (closeButton == nullptr)
        return;

    // The gap above the button is used at the side as well. In a bar 400 by 30 at the origin, a
    // button 16 by 16 gets a gap of 7 and lands at (377, 7), or at (7, 7) when buttons go on the
    // left.
    const auto d = (titleBarH - closeButton->getHeight()) / 2;
    closeButton->setTopLeftPosition (positionTitleBarButtonsOnLeft ? titleBarX + d
                                                                   : titleBarX + titleBarW - d - closeButton->getWidth(),
                                     titleBarY + d);
}
