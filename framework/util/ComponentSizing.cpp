/*
 * Measures the area that a component's children cover and sizes the component from its own origin
 * to the far edges of that area.
 */
#include "framework/util/ComponentSizing.h"

namespace zt
{

juce::Rectangle<int> getChildrenBounds (const juce::Component& component, bool includeHidden)
{
    juce::Rectangle<int> bounds;

    for (auto* child : component.getChildren())
        if (includeHidden || child->isVisible())
            bounds = bounds.getUnion (child->getBounds());

    return bounds;
}

void resizeToFitChildren (juce::Component& component, bool includeHidden,
                          bool addRightMargin, bool addBottomMargin)
{
    const auto u = getChildrenBounds (component, includeHidden);
    // Children spanning x 10 to 110 give a width of 120 with the margin, 110 without; a negative
    // offset adds nothing.
    const int rightMargin = addRightMargin && u.getX() >= 0 ? u.getX() : 0;
    const int bottomMargin = addBottomMargin && u.getY() >= 0 ? u.getY() : 0;

    component.setSize (u.getRight() + rightMargin, u.getBottom() + bottomMargin);
}

} // namespace zt
