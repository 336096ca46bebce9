#pragma once

namespace zt
{

/** Asks every window of the program to paint itself again, once a closing
    menu, box or chooser has left the screen: the expose of what lay under
    it does not always reach the editor (without a window manager, or while
    another window opens in the same moment), and its picture would stay. */
void repaintDesktopWindowsSoon();

} // namespace zt
