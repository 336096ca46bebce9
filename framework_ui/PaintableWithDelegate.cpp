/*
 * Passes a component's painting on to the delegate, if one is set, and reports whether it did.
 */
#include "framework_ui/PaintableWithDelegate.h"

namespace zt
{

bool PaintableWithDelegate::paintThroughDelegate (juce::Component& component, juce::Graphics& g)
{
    if (delegate == nullptr)
        return false;

    delegate->paintPaintable (component, g);
    return true;
}

} // namespace zt
