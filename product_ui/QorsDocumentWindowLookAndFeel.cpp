/*
 * Paints and lays out a document window with flat fills and a single cross button. Positioning
 * gives the buttons their bounds, and drawing the title bar later reads those bounds back to find
 * the space left for the name. Both use the same margin, so the bar's fill and the buttons line
 * up. The close button refers to a look held as a member here, so this object has to outlive the
 * buttons it creates.
 */
#include "product_ui/QorsDocumentWindowLookAndFeel.h"

#include "product_ui/QorsLookAndFeelPalette.h"

#include <array>

using Palette = QorsLookAndFeelPalette;

QorsDocumentWindowLookAndFeel::QorsDocumentWindowLookAndFeel()
    : titleFont (Palette::getFont (Palette::regularFace, 20.0f))
{
    // Two diagonals in a 40 by 40 space, each end 8 units clear of the edges.
    juce::Path cross;
    cross.startNewSubPath (8.0f, 8.0f);
    cross.lineTo (32.0f, 32.0f);
    cross.startNewSubPath (32.0f, 8.0f);
    cross.lineTo (8.0f, 32.0f);
    closeButtonLook.setIcon (cross, juce::PathStrokeType (3.5f), { 0.0f, 0.0f, 40.0f, 40.0f },
                             juce::RectanglePlacement::centred);
}

QorsDocumentWindowLookAndFeel::~QorsDocumentWindowLookAndFeel() = default;

QorsDocumentWindowLookAndFeel& QorsDocumentWindowLookAndFeel::getInstance()
{
    static QorsDocumentWindowLookAndFeel instance;
    return instance;
}

void QorsDocumentWindowLookAndFeel::fillResizableWindowBackground (juce::Graphics& g, int, int,
                                                                   const juce::BorderSize<int>&,
                                                                   juce::ResizableWindow& window)
{
    g.fillAll (window.getBackgroundColour());
}

void QorsDocumentWindowLookAndFeel::drawResizableWindowBorder (juce::Graphics& g, int w, int h,
                                                               const juce::BorderSize<int>& border,
                                                               juce::ResizableWindow&)
{
    // Each side is limited to what the opposite one leaves, so no strip gets a negative size. With
    // h = 3 and borders of 2, top is 2, bottom is 1 and the side strips have height 0.
    const auto top = juce::jmin (h, border.getTop());
    const auto bottom = juce::jmin (h - top, border.getBottom());
    const auto left = juce::jmin (w, border.getLeft());
    const auto right = juce::jmin (w - left, border.getRight());

    g.setColour (Palette::fill);
    g.fillRect (0, 0, w, top);
    g.fillRect (0, h - bottom, w, bottom);
    // The side strips span only the height between top and bottom, so the corners are filled once.
    g.fillRect (0, top, left, h - top - bottom);
    g.fillRect (w - right, top, right, h - top - bottom);
}

void QorsDocumentWindowLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g,
                                                                int w, int h, int, int, const juce::Image*, bool)
{
    const auto m = titleBarMargin;
    auto x0 = 0;
    auto tw = w;

    // The title takes the space between the buttons: a button in the left half
    // of what is left moves its start, any other its end.
    for (auto* button : { window.getCloseButton(), window.getMinimiseButton(), window.getMaximiseButton() })
    {
        if (button == nullptr)
            continue;

        // Button positions are relative to the window, while this drawing starts inside the left
        // border.
        const auto bx = button->getX() - window.getBorderThickness().getLeft();
        const auto bw = button->getWidth();

        // The button's centre decides its side. In a bar 300 wide, a button at 2 of width 18 gives
        // a title start of 20 and width of 280; one at 280 leaves the start at 0 and gives width
        // 280.
        if (bx + bw / 2 < x0 + tw / 2)
        {
            tw = juce::jmax (0, x0 + tw - (bx + bw));
            x0 = bx + bw;
        }
        else
        {
            // Keeps the width from going negative when the button begins left of the current
            // start.
            const auto start = juce::jmin (x0, bx);
            tw = bx - start;
            x0 = start;
        }
    }

    g.setColour (window.isActiveWindow() ? Palette::fill : Palette::disabledFill);
    g.fillRect (x0 + m, m, juce::jmax (0, tw - 2 * m), juce::jmax (0, h - 2 * m));

    g.setFont (titleFont);
    g.setColour (Palette::text);
    // The text may use the margins the fill leaves out; a name too long for the space ends in an
    // ellipsis.
    g.drawText (window.getName(), x0, 0, tw, h, juce::Justification::centred, true);
}

juce::Button* QorsDocumentWindowLookAndFeel::createDocumentWindowButton (int buttonType)
{
    if (buttonType != juce::DocumentWindow::closeButton)
        return nullptr;

    // A text button starts with its name as text, which would draw over the cross.
    auto* button = new juce::TextButton ("closeButton");
    button->setButtonText ({});
    // The button does not own its look. The caller takes over the button itself.
    button->setLookAndFeel (&closeButtonLook);
    return button;
}

// Lays square buttons from one end inward, a margin apart. On the right, a bar at 0 with width
// 300, height 26 and margin 2 gives size 22 and a first edge of 298: the close button sits at 276,
// and a second would sit at 252.
void QorsDocumentWindowLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY,
                                                                   int titleBarW, int titleBarH,
                                                                   juce::Button* minimiseButton,
                                                                   juce::Button* maximiseButton,
                                                                   juce::Button* closeButton,
                                                                   bool positionTitleBarButtonsOnLeft)
{
    const auto m = titleBarMargin;
    const auto top = titleBarY + m;
    const auto size = juce::jmax (0, titleBarH - 2 * m);
    auto available = juce::jmax (0, titleBarW - 2 * m);
    // The end of the row that buttons are laid from, moving inward.
    auto edge = positionTitleBarButtonsOnLeft ? titleBarX + m : titleBarX + m + available;
    const auto inward = positionTitleBarButtonsOnLeft ? 1 : -1;
    auto first = true;

    // The close button is outermost on either side and, being laid first, is the last to lose
    // width in a narrow bar.
    const auto order = positionTitleBarButtonsOnLeft ? std::array<juce::Button*, 3> { closeButton, maximiseButton, minimiseButton }
                                                     : std::array<juce::Button*, 3> { closeButton, minimiseButton, maximiseButton };

    for (auto* button : order)
    {
        if (button == nullptr)
            continue;

        if (! first)
        {
            const auto gap = juce::jmin (available, m);
            available -= gap;
            edge += inward * gap;
        }

        // Once the room is used up the width drops to 0, so a button never reaches past the bar's
        // far margin.
        const auto width = juce::jmin (available, size);
        // On the right, edge is the button's right end, so its width is taken off to get x.
        button->setBounds (positionTitleBarButtonsOnLeft ? edge : edge - width, top, width, size);
        available -= width;
        edge += inward * width;
        first = false;
    }
}
