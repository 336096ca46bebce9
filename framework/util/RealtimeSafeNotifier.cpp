#include "framework/util/RealtimeSafeNotifier.h"

#include "framework/util/DispatcherThread.h"

#include <juce_events/juce_events.h>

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
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    // MessageManager::isThisTheMessageThread() takes a mutex; the thread id it
    // compares against is read here directly, which is all the audio thread may do.
    if (messageManager == nullptr
        || messageManager->getCurrentMessageThread() == juce::Thread::getCurrentThreadId())
    {
        pending.exchange (false);
        handleNotification();
        return;
    }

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
