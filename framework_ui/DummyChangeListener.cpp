/*
 * Passes each change broadcast on to a hook that subclasses implement.
 */
#include "framework_ui/DummyChangeListener.h"

namespace zt
{

void DummyChangeListener::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    changeBroadcastReceived (source);
}

} // namespace zt
