#include "framework/util/DispatcherThread.h"

#include "framework/util/RealtimeSafeNotifier.h"

#include <juce_events/juce_events.h>

namespace zt
{

namespace
{
constexpr int pollIntervalMs = 20;
constexpr int stopTimeoutMs = 5000;
constexpr int exitStopTimeoutMs = 10000;
} // namespace

DispatcherThread::DispatcherThread()
    : juce::Thread ("RealtimeSafeNotifier dispatcher")
{
}

DispatcherThread::~DispatcherThread()
{
    stopThread (exitStopTimeoutMs);
}

DispatcherThread& DispatcherThread::getInstance()
{
    static DispatcherThread instance;
    return instance;
}

void DispatcherThread::addNotifier (RealtimeSafeNotifier& notifier)
{
    notifiers.insert (&notifier);
    startThread();
}

void DispatcherThread::removeNotifier (RealtimeSafeNotifier& notifier)
{
    notifiers.erase (&notifier);

    // The thread never waits on the message thread without also watching its
    // exit flag, so this returns within one poll interval.
    if (notifiers.empty())
        stopThread (stopTimeoutMs);
}

void DispatcherThread::workArrived() noexcept
{
    workWaiting.exchange (true);
}

void DispatcherThread::run()
{
    while (! threadShouldExit())
    {
        wait (pollIntervalMs);

        if (threadShouldExit())
            break;

        if (! dispatchQueued.load())
        {
            bool expected = true;

            if (! workWaiting.compare_exchange_strong (expected, false)
                || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
                continue;

            dispatchQueued.store (true);

            if (! juce::MessageManager::callAsync ([this] { dispatch(); }))
            {
                // The queue refused it (the application is quitting): keep the work
                // for a later look rather than dropping the notifications.
                dispatchQueued.store (false);
                workWaiting.store (true);
                continue;
            }
        }

        // One dispatch at a time: wait for it, but keep an eye on the exit flag so a
        // message thread that stops us is never waiting on a thread that waits on it.
        while (dispatchQueued.load() && ! threadShouldExit())
            dispatchDone.wait (pollIntervalMs);
    }
}

void DispatcherThread::dispatch()
{
    // Walk by address rather than by iterator: a handler may destroy notifiers,
    // itself included, or create new ones.
    for (auto it = notifiers.begin(); it != notifiers.end();)
    {
        auto* notifier = *it;

        if (notifier->testAndClearPending())
            notifier->handleNotification();

        it = notifiers.upper_bound (notifier);
    }

    dispatchQueued.store (false);
    dispatchDone.signal();
}

} // namespace zt
