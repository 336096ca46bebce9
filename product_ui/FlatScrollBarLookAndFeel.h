#pragma once

#include "product_ui/RoundedRectangle.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vaxo
{

/** Pixels a scroll-bar thumb keeps from each edge of its bar. */
struct ThumbInsets
{
    int top = 2;
    int left = 2;
    int bottom = 2;
    int right = 2;
};

/** Flat scroll bars: a rounded track in the track colour (or the background
    colour when no track colour is given) and a rounded thumb inset into it,
    lightened while the mouse is over or down on it; no arrow buttons drawn. */
class FlatScrollBarLookAndFeel : public juce::LookAndFeel_V2
{
public:
    FlatScrollBarLookAndFeel (int defaultWidth = 10, ThumbInsets thumbInsets = {},
                              bool buttonsVisible = false, CornerRadii cornerRadii = { 3.0f, 3.0f, 3.0f, 3.0f });

    bool areScrollbarButtonsVisible() override;
    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                              bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;
    juce::ImageEffectFilter* getScrollbarEffect() override;
    int getMinimumScrollbarThumbSize (juce::ScrollBar&) override;
    int getDefaultScrollbarWidth() override;
    int getScrollbarButtonSize (juce::ScrollBar&) override;

    /** Laid over the thumb colour while the mouse is down on, or over, the thumb. */
    static constexpr juce::uint32 thumbDownOverlay = 0x0FED0011;
    static constexpr juce::uint32 thumbOverOverlay = 0x0FED0010;

private:
    int defaultScrollBarWidth;
    ThumbInsets insets;
    bool scrollBarButtonsVisible;
    CornerRadii radii;
};

} // namespace vaxo
