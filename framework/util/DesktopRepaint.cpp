/*
 * Posts one repaint of the desktop windows to the message thread.
 */
#include "framework/util/DesktopRepaint.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

void repaintDesktopWindowsSoon()
{
    // Deferred because a caller may still be inside the closing box's callback.
    juce::MessageManager::callAsync ([]
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i))
                window->repaint();
    });
}

} // namespace zt
