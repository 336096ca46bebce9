/*
 * Links a host parameter to the engine in both directions, with values normalised to 0 .. 1. Host
 * writes enter through setValue, which stores them, filters them and either sends them on directly
 * or defers them to the message thread through the notifier. User gestures hold host writes back
 * until they end.
 */
#include "framework/core/PluginAutomation.h"

#include "framework/core/PluginCore.h"
#include "framework/util/MessageThread.h"
#include "framework/util/RealtimeSafeNotifier.h"

#include <cmath>

namespace zt
{
/** Carries host writes made off the message thread to the message thread;
    several writes before a dispatch arrive as one, changed when any changed. */
class PluginAutomation::ActionFromHostAsyncCaller : public RealtimeSafeNotifier
{
public:
    explicit ActionFromHostAsyncCaller (PluginAutomation& a) : automation (a) {}

    void handleNotification() override
    {
        // The exchange resets the flag while reading it, so a change is reported once and a later
        // write starts afresh.
        automation.sendHostValue (changed.exchange (false));
    }

    PluginAutomation& automation;
    std::atomic<bool> changed { false };
};

PluginAutomation::PluginAutomation (PluginCore& owningCore, const juce::String& parameterId,
                                    const juce::String& displayName, float defaultNormalised)
    : juce::AudioProcessorParameterWithID (juce::ParameterID { parameterId, 0 }, displayName),
      core (&owningCore),
      defaultValue (defaultNormalised),
      value (defaultNormalised),
      asyncCaller (std::make_unique<ActionFromHostAsyncCaller> (*this))
{
}

PluginAutomation::~PluginAutomation()
{
    // The caller refers back to this object, so it goes first, while the other members still
    // exist.
    asyncCaller.reset();
}

float PluginAutomation::getValue() const
{
    return value.load();
}

float PluginAutomation::getDefaultValue() const
{
    return defaultValue;
}

float PluginAutomation::getValueForText (const juce::String& text) const
{
    // Reads the leading number without scaling it; text that does not start with a number gives 0.
    return text.getFloatValue();
}

void PluginAutomation::parameterChanged (const ParameterAddress& address, bool changed)
{
    updateFromEngine (address, changed);
}

void PluginAutomation::attached()
{
}

void PluginAutomation::holdForGesture()
{
    if (gestureDepth.load() == 0)
        beginChangeGesture();

    ++gestureDepth;
}

void PluginAutomation::releaseFromGesture()
{
    const int before = gestureDepth.load();
    // Nested holds share one host gesture: with two holds, the first release goes from 2 to 1 and
    // stays silent, the second reaches 0 and ends it.
    gestureDepth.store (juce::jmax (0, before - 1));

    if (before <= 1)
    {
        endChangeGesture();
        gestureJustEnded.store (true);
    }
}

void PluginAutomation::sendHostValue (bool changed)
{
    // The flag spans the whole engine call, marking it as caused by the host.
    applyingHostValue.store (true);
    sendToEngine (changed);
    applyingHostValue.store (false);
}

void PluginAutomation::setValue (float newValue)
{
    // A host may send anything; the setup only understands 0 .. 1.
    if (! std::isfinite (newValue))
        return;

    newValue = juce::jlimit (0.0f, 1.0f, newValue);

    const bool changed = newValue != value.load();

    if (changed)
        value.store (newValue);

    // During the user's gesture the host's write is kept but not applied.
    if (gestureDepth.load() > 0)
        return;

    const bool justEnded = gestureJustEnded.exchange (false);

    // The first write after a gesture goes through even when unchanged, since a write held back
    // meanwhile already updated the value. A later repeat of the same value stops here if
    // skipUnchanged is set.
    if (! justEnded && ! changed && skipUnchanged)
        return;

    // Hosts write from their audio thread too: no lock may be taken on the way.
    if (deferOffMessageThread && isOffTheMessageThread())
    {
        // Set before notifying, so the handler cannot run without seeing the change. An unchanged
        // write leaves the flag alone and so cannot erase an earlier change.
        if (changed)
            asyncCaller->changed.store (true);

        asyncCaller->notify();

        if (auto* hostProcessor = core->getProcessorForHostIfMade(); hostProcessor != nullptr && hostProcessor->isNonRealtime())
        {
            juce::Thread::yield();

            // An offline render may outrun the message thread, so a write still pending after the
            // yield is applied here instead.
            if (asyncCaller->isPending() && applyOfflineAtOnce)
            {
                sendToEngine (changed);

                if (! keepPendingAfterOffline)
                    asyncCaller->testAndClearPending();
            }
        }

        return;
    }

    sendHostValue (changed);
}
} // namespace zt
