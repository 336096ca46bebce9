#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** The left button without ctrl. */
bool isPlainLeftClick (const juce::MouseEvent& e);
bool isPlainLeftClick (const juce::ModifierKeys& mods);

/** The right button, or the left button with ctrl held. */
bool isPopupMenuClick (const juce::MouseEvent& e);
bool isPopupMenuClick (const juce::ModifierKeys& mods);

} // namespace zt
