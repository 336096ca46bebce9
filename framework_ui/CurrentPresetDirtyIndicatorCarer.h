#pragma once

#include "framework_ui/PluginWidgetCarer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** Shows the dirty dot while the current state differs from its preset. */
class CurrentPresetDirtyIndicatorCarer : public PluginWidgetCarer
{
public:
    CurrentPresetDirtyIndicatorCarer (PluginCore* core, juce::Component* indicator);

    void dirtyChanged (PluginCore*) override;
    void updateWidget() override;

private:
    juce::Component* indicator;

    JUCE_DECLARE_NON_COPYABLE (CurrentPresetDirtyIndicatorCarer)
};

} // namespace zt
