#pragma once

#include "framework/core/PluginCore.h"

namespace zt
{

/** Binds one widget to the plug-in core in both directions: the core's
    notifications refresh the widget, the widget's events call the core.
    Widgets never talk to the core themselves.

    A carer never owns its widget; whoever creates both destroys the carer
    first. It joins the core's listeners when built and leaves them when
    destroyed, and its creator calls refresh once right after building it. */
class PluginWidgetCarer : public PluginCore::Listener
{
public:
    explicit PluginWidgetCarer (PluginCore* core);
    ~PluginWidgetCarer() override;

    virtual void refresh();
    virtual void updateWidget() = 0;

    PluginCore* getCore() const noexcept { return core; }

protected:
    PluginCore* core;

private:
    JUCE_DECLARE_NON_COPYABLE (PluginWidgetCarer)
};

} // namespace zt
