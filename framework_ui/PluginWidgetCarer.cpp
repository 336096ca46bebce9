/*
 * Keeps the carer in the core's listener list from construction to destruction, so the core must
 * outlive it.
 */
#include "framework_ui/PluginWidgetCarer.h"

namespace zt
{

PluginWidgetCarer::PluginWidgetCarer (PluginCore* coreToCarry)
    : core (coreToCarry)
{
    jassert (core != nullptr);
    core->addListener (this);
}

PluginWidgetCarer::~PluginWidgetCarer()
{
    core->removeListener (this);
}

void PluginWidgetCarer::refresh()
{
    updateWidget();
}

} // namespace zt
