/*
 * Decides whether a point counts as a hit on a widget. The shape setters store their shape and
 * switch the mode together, and isInsideHitArea then tests the shape the mode selects. In
 * look-and-feel mode the question is passed on to the look-and-feel's own area.
 */
#include "framework/util/SettableHitArea.h"

namespace zt
{

void SettableHitArea::setRectangularHitArea (juce::Rectangle<int> area) noexcept
{
    hitRectangle = area;
    mode = rectangle;
}

void SettableHitArea::setCircularHitArea (juce::Point<float> centre, float radius) noexcept
{
    circleCentre = centre;
    // Stored squared so that the hit test can compare squared distances without a square root.
    squaredRadius = radius * radius;
    mode = circle;
}

bool SettableHitArea::isInsideHitArea (int x, int y) const
{
    switch (mode)
    {
        case rectangle:
            // The right and bottom edges are outside: x 10 with width 5 hits from 10 to 14.
            return x >= hitRectangle.getX() && y >= hitRectangle.getY()
                && x < hitRectangle.getX() + hitRectangle.getWidth()
                && y < hitRectangle.getY() + hitRectangle.getHeight();

        case circle:
        {
            const float dx = static_cast<float> (x) - circleCentre.x;
            const float dy = static_cast<float> (y) - circleCentre.y;
            return dx * dx + dy * dy <= squaredRadius;
        }

        case fromLookAndFeel:
        {
            // A look-and-feel is no component, so one in this mode hits everywhere.
            if (auto* component = dynamic_cast<const juce::Component*> (this))
                if (auto* lookAndFeelArea = dynamic_cast<const SettableHitArea*> (&component->getLookAndFeel()))
                    return lookAndFeelArea->isInsideHitArea (x, y);

            return true;
        }

        case wholeArea:
        default:
            return true;
    }
}

} // namespace zt
