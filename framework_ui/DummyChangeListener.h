#pragma once

#include <juce_events/juce_events.h>

namespace zt
{

/** A second change-listener base for a class whose first one a library keeps
    private: it hands each broadcast to changeBroadcastReceived, and the
    library's own reaction stays as it is. */
class DummyChangeListener : public juce::ChangeListener
{
public:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

protected:
    virtual void changeBroadcastReceived (juce::ChangeBroadcaster* source) = 0;
};

} // namespace zt
