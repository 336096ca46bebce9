/*
 * Tells plain left clicks from those that ask for a popup menu, judged by the modifiers alone.
 */
#include "framework/util/MouseClicks.h"

namespace zt
{

bool isPlainLeftClick (const juce::ModifierKeys& mods)
{
    return mods.isLeftButtonDown() && ! mods.isCtrlDown();
}

bool isPlainLeftClick (const juce::MouseEvent& e)
{
    return isPlainLeftClick (e.mods);
}

bool isPopupMenuClick (const juce::ModifierKeys& mods)
{
    // Left and right held together without ctrl satisfy isPlainLeftClick too.
    return mods.isRightButtonDown() || (mods.isLeftButtonDown() && mods.isCtrlDown());
}

bool isPopupMenuClick (const juce::MouseEvent& e)
{
    return isPopupMenuClick (e.mods);
}

} // namespace zt
