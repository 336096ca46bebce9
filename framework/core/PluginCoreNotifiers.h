// The core's notifiers that carry the audio side's changes to its listeners on
// the message thread; shared by the files that make them and fire them.
#pragma once

#include "framework/core/AsapUpdater.h"
#include "framework/core/PluginCore.h"
#include "framework/util/RealtimeSafeNotifier.h"

namespace zt
{
class PluginCore::BpmNotifierToPluginCoreListeners : public RealtimeSafeNotifier
{
public:
    explicit BpmNotifierToPluginCoreListeners (PluginCore& c) : core (c) {}

    void handleNotification() override
    {
        core.callListeners ([this] (Listener& l) { l.bpmChanged (&core); });
    }

private:
    PluginCore& core;
};

class PluginCore::BusesLayoutChangeNotifier : public AsapUpdater
{
public:
    explicit BusesLayoutChangeNotifier (PluginCore& c) : core (c) {}

    void handleAsapUpdate() override
    {
        core.callListeners ([this] (Listener& l) { l.busesLayoutChanged (&core); });
    }

private:
    PluginCore& core;
};

class PluginCore::SampleRateChangeNotifier : public AsapUpdater
{
public:
    explicit SampleRateChangeNotifier (PluginCore& c) : core (c) {}

    void handleAsapUpdate() override
    {
        core.callListeners ([this] (Listener& l) { l.sampleRateChanged (&core); });
    }

private:
    PluginCore& core;
};
} // namespace zt
