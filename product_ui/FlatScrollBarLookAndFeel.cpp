/*
 * Paints a scroll bar as two rounded rectangles, first the track over the full bounds and then the
 * thumb shrunk by the insets. Sizes, insets and radii are fixed at construction and shared by the
 * drawing and the size queries. The minimum thumb size counts the same insets that drawing trims
 * off, so a change to one must be matched in the other.
 */
#include "product_ui/FlatScrollBarLookAndFeel.h"

namespace vaxo
{

FlatScrollBarLookAndFeel::FlatScrollBarLookAndFeel (int defaultWidth, ThumbInsets thumbInsets,
                                                    bool buttonsVisible, CornerRadii cornerRadii)
    : defaultScrollBarWidth (defaultWidth),
      insets (thumbInsets),
      scrollBarButtonsVisible (buttonsVisible),
      radii (cornerRadii)
{
}

bool FlatScrollBarLookAndFeel::areScrollbarButtonsVisible()
{
    return scrollBarButtonsVisible;
}

void FlatScrollBarLookAndFeel::drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int, int, int, bool, bool, bool)
{
}

void FlatScrollBarLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                              bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                              bool isMouseOver, bool isMouseDown)
{
    const auto trackSpecified = bar.isColourSpecified (juce::ScrollBar::trackColourId)
                             || isColourSpecified (juce::ScrollBar::trackColourId);
    const auto trackColour = bar.findColour (trackSpecified ? juce::ScrollBar::trackColourId
                                                            : juce::ScrollBar::backgroundColourId);
    const juce::Rectangle<int> whole (x, y, width, height);
    fillRoundedRectangle (g, trackColour, whole.toFloat(), radii);

    // A disabled bar keeps its track but shows no thumb.
    if (! bar.isEnabled())
        return;

    // The thumb position and size apply along the scrolling axis; across it the thumb starts as
    // thick as the bar. With insets of 2, a vertical bar 10 wide and a thumb at 20 of size 30 give
    // a drawn thumb 6 by 26.
    auto thumb = isScrollbarVertical ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize)
                                     : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height);
    thumb = thumb.withTrimmedTop (insets.top).withTrimmedLeft (insets.left)
                 .withTrimmedBottom (insets.bottom).withTrimmedRight (insets.right);

    auto thumbColour = bar.findColour (juce::ScrollBar::thumbColourId);

    // The two overlays are colour ids, set on the bar or on this look; none set, none drawn.
    const auto overlayId = isMouseDown ? thumbDownOverlay : isMouseOver ? thumbOverOverlay : 0;

    // An overlay set on the bar wins over one set on this look.
    if (overlayId != 0 && bar.isColourSpecified ((int) overlayId))
        thumbColour = thumbColour.overlaidWith (bar.findColour ((int) overlayId));
    else if (overlayId != 0 && isColourSpecified ((int) overlayId))
        thumbColour = thumbColour.overlaidWith (findColour ((int) overlayId));

    fillRoundedRectangle (g, thumbColour, thumb.toFloat(), radii);
}

juce::ImageEffectFilter* FlatScrollBarLookAndFeel::getScrollbarEffect()
{
    return nullptr;
}

// The insets come on top of at least 10 pixels that stay visible. A vertical bar 10 wide with
// insets of 2 gives 2 + 2 + max (10, 6) = 14.
int FlatScrollBarLookAndFeel::getMinimumScrollbarThumbSize (juce::ScrollBar& bar)
{
    if (bar.isVertical())
        return insets.top + insets.bottom + juce::jmax (10, bar.getWidth() - insets.left - insets.right);

    return insets.left + insets.right + juce::jmax (10, bar.getHeight() - insets.top - insets.bottom);
}

int FlatScrollBarLookAndFeel::getDefaultScrollbarWidth()
{
    return defaultScrollBarWidth;
}

int FlatScrollBarLookAndFeel::getScrollbarButtonSize (juce::ScrollBar& bar)
{
    return bar.isVertical() ? bar.getWidth() : bar.getHeight();
}

} // namespace vaxo
