/*
 * Brings notifications to the message thread: there notify() handles them at once, elsewhere it
 * leaves a flag for the DispatcherThread.
 */
#include "framework/util/RealtimeSafeNotifier.h"

#include "framework/util/DispatcherThread.h"
#include "framework/util/MessageThread.h"

namespace zt
{

RealtimeSafeNotifier::RealtimeSafeNotifier()
{
    DispatcherThread::getInstance().addNotifier (*this);
}

RealtimeSafeNotifier::~RealtimeSafeNotifier()
{
    DispatcherThread::getInstance().removeNotifier (*this);
}

void RealtimeSafeNotifier::handleNotification()
{
    if (callback)
        callback();
}

void RealtimeSafeNotifier::notify() noexcept
{
    if (! isOffTheMessageThread())
    {
        // Cleared before the handler runs, so a request that arrives meanwhile stays pending for
        // the dispatcher.
        pending.exchange (false);
        handleNotification();
        return;
    }

    // Flag first, so that once the work is signalled this notifier is already pending.
    pending.exchange (true);
    DispatcherThread::getInstance().workArrived();
}

bool RealtimeSafeNotifier::testAndClearPending() noexcept
{
    return pending.exchange (false);
}

bool RealtimeSafeNotifier::isPending() const noexcept
{
    return pending.load();
}

} // namespace zt
