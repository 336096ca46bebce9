#pragma once

#include <atomic>
#include <functional>

namespace zt
{

/** Lets any thread, the audio thread included, ask for a call on the message thread.

    Off the message thread, notify() only flips two atomic flags; the process-wide
    DispatcherThread picks them up every 20 ms and runs handleNotification() on the
    message thread. Several notifications before a dispatch are handled once.

    Notifiers are created and destroyed on the message thread.
*/
class RealtimeSafeNotifier
{
public:
    RealtimeSafeNotifier();
    virtual ~RealtimeSafeNotifier();

    /** Runs on the message thread. The default calls the callback when one is set. */
    virtual void handleNotification();

    /** Safe from any thread: no allocation, lock or message posting happens here.
        On the message thread, or when there is no message manager, the handler
        runs before this returns.
    */
    void notify() noexcept;

    /** Clears the pending flag and tells whether it was set. */
    bool testAndClearPending() noexcept;

    bool isPending() const noexcept;

    /** Called by the default handler; set it on the message thread. */
    std::function<void()> callback;

private:
    std::atomic<bool> pending { false };

    RealtimeSafeNotifier (const RealtimeSafeNotifier&) = delete;
    RealtimeSafeNotifier& operator= (const RealtimeSafeNotifier&) = delete;
};

} // namespace zt
