#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** The union of the children's bounds (the visible ones unless includeHidden);
    children with empty bounds do not count. An empty rectangle at (0, 0) when
    no child counts. */
juce::Rectangle<int> getChildrenBounds (const juce::Component& component, bool includeHidden);

/** Sizes the component to reach the right and bottom edges of its children; the
    margins repeat the children's left and top offsets on the far sides. */
void resizeToFitChildren (juce::Component& component, bool includeHidden,
                          bool addRightMargin, bool addBottomMargin);

} // namespace zt
