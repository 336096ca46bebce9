#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** Tags a component with an integer id (the property "zt_modalId"), so modal
    callbacks can tell their dialogs apart. */
void setModalId (juce::Component& component, int id);

/** Ends the currently modal component with the result; nothing when none is modal. */
void exitCurrentModalComponent (int result);

/** Ends modal components one after another until none is modal. */
void exitAllModalComponents (int result);

} // namespace zt
