/*
 * Shows or hides a component it does not own, by the core's dirty flag, which is read afresh on
 * each update.
 */
#include "framework_ui/CurrentPresetDirtyIndicatorCarer.h"

namespace zt
{

CurrentPresetDirtyIndicatorCarer::CurrentPresetDirtyIndicatorCarer (PluginCore* coreToCarry, juce::Component* indicatorToCarry)
    : PluginWidgetCarer (coreToCarry), indicator (indicatorToCarry)
{
    jassert (indicator != nullptr);
}

void CurrentPresetDirtyIndicatorCarer::dirtyChanged (PluginCore*)
{
    refresh();
}

void CurrentPresetDirtyIndicatorCarer::updateWidget()
{
    indicator->setVisible (core->isDirty());
}

} // namespace zt
