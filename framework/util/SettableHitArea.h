#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** A hit area that a widget (or its look-and-feel) can be given: the whole
    widget, a rectangle, a circle, or whatever its look-and-feel says. Mixed into
    widgets, which call isInsideHitArea from hitTest.
*/
class SettableHitArea
{
public:
    enum Mode
    {
        wholeArea = 0,
        fromLookAndFeel = 1,
        rectangle = 2,
        circle = 3
    };

    SettableHitArea() = default;
    virtual ~SettableHitArea() = default;

    /** Modes outside the enum count as the whole widget. */
    void setHitAreaMode (int newMode) noexcept { mode = newMode; }
    int getHitAreaMode() const noexcept { return mode; }

    void setRectangularHitArea (juce::Rectangle<int> area) noexcept;
    void setCircularHitArea (juce::Point<float> centre, float radius) noexcept;

    /** The look-and-feel decides when it is a SettableHitArea itself, else the whole widget hits. */
    void setHitAreaFromLookAndFeel() noexcept { mode = fromLookAndFeel; }

    bool isInsideHitArea (int x, int y) const;

private:
    int mode = wholeArea;
    juce::Rectangle<int> hitRectangle;
    juce::Point<float> circleCentre;
    float squaredRadius = 0.0f;
};

} // namespace zt
