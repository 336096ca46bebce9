#pragma once

#include "framework/core/ParameterAddress.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace zt
{
class PluginCore;

/** A host-automatable parameter that mirrors one parameter of the current
    setup. The product fills in how it finds, reads and sets that parameter.

    The host may write from any thread. Off the message thread a write only
    stores the value and raises a real-time-safe notification; the setup
    receives it on the message thread. While the user holds the control (a
    core gesture), host writes are stored but not applied.
*/
class PluginAutomation : public juce::AudioProcessorParameterWithID
{
public:
    PluginAutomation (PluginCore& core, const juce::String& parameterId, const juce::String& displayName, float defaultValue);
    ~PluginAutomation() override;

    float getValue() const override;
    /** A host write: clamped to 0 .. 1; values that are not finite are ignored. */
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    float getValueForText (const juce::String& text) const override;

    virtual bool refersTo (const ParameterAddress& address) const = 0;
    /** Reads the mirrored parameter from the setup and publishes it to the host. */
    virtual void updateFromEngine (const ParameterAddress& address, bool changed) = 0;
    virtual void parameterChanged (const ParameterAddress& address, bool changed);
    /** Applies the host's value to the mirrored parameter. */
    virtual void sendToEngine (bool changed) = 0;
    /** Called once when the core registers the automation. */
    virtual void attached();

    PluginCore& getCore() const noexcept { return *core; }

    /** True while a host value is being sent into the setup. */
    bool isApplyingHostValue() const noexcept { return applyingHostValue.load(); }

    int getGestureDepth() const noexcept { return gestureDepth.load(); }
    bool hasGestureJustEnded() const noexcept { return gestureJustEnded.load(); }

    // Called by the core when one of its gestures takes or releases this automation.
    void holdForGesture();
    void releaseFromGesture();

    void setSkipUnchanged (bool shouldSkip) noexcept { skipUnchanged = shouldSkip; }
    void setIgnoreUnchangedUpdates (bool shouldIgnore) noexcept { ignoreUnchangedUpdates = shouldIgnore; }
    bool ignoresUnchangedUpdates() const noexcept { return ignoreUnchangedUpdates; }
    void setDeferOffMessageThread (bool shouldDefer) noexcept { deferOffMessageThread = shouldDefer; }
    void setApplyOfflineAtOnce (bool shouldApply) noexcept { applyOfflineAtOnce = shouldApply; }
    void setKeepPendingAfterOffline (bool shouldKeep) noexcept { keepPendingAfterOffline = shouldKeep; }

private:
    class ActionFromHostAsyncCaller;

    void sendHostValue (bool changed);

    PluginCore* core;
    float defaultValue;
    std::atomic<float> value;
    bool skipUnchanged = true;
    bool ignoreUnchangedUpdates = true;
    bool deferOffMessageThread = true;
    bool applyOfflineAtOnce = true;
    bool keepPendingAfterOffline = true;
    std::atomic<int> gestureDepth { 0 };
    std::atomic<bool> gestureJustEnded { false };
    std::atomic<bool> applyingHostValue { false };
    std::unique_ptr<ActionFromHostAsyncCaller> asyncCaller;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginAutomation)
};
} // namespace zt
