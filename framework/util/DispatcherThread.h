#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <set>

namespace zt
{

class RealtimeSafeNotifier;

/** The process-wide thread that hands pending notifications to the message thread.

    Every 20 ms it checks whether some notifier became pending and, if so, posts one
    dispatch to the message thread and waits until that dispatch has run before it
    looks again. It never blocks inside a call onto the message thread: the message
    thread may stop it at any time (the last notifier going away) without waiting on
    itself, and a dispatch that arrives afterwards only sees the notifiers still alive.
*/
class DispatcherThread : public juce::Thread
{
public:
    ~DispatcherThread() override;

    static DispatcherThread& getInstance();

    void run() override;

    /** Whether a dispatch has been posted to the message thread and has not run yet. */
    bool isDispatchQueued() const noexcept { return dispatchQueued.load(); }

private:
    friend class RealtimeSafeNotifier;

    DispatcherThread();

    // Message thread only.
    void addNotifier (RealtimeSafeNotifier& notifier);
    void removeNotifier (RealtimeSafeNotifier& notifier);
    void dispatch();

    // Any thread; atomic only.
    void workArrived() noexcept;

    std::atomic<bool> workWaiting { false };
    std::set<RealtimeSafeNotifier*> notifiers;

    // Set while a dispatch is queued on the message thread; it outlives a stopped
    // run so that a restarted one does not queue a second dispatch beside it.
    std::atomic<bool> dispatchQueued { false };
    juce::WaitableEvent dispatchDone;

    DispatcherThread (const DispatcherThread&) = delete;
    DispatcherThread& operator= (const DispatcherThread&) = delete;
};

} // namespace zt
