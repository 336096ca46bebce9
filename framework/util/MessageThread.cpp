/*
 * Compares the calling thread's id with the message thread's; the answer is false while no message
 * manager exists.
 */
#include "framework/util/MessageThread.h"

#include <juce_events/juce_events.h>

namespace zt
{

bool isOffTheMessageThread() noexcept
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr
        && messageManager->getCurrentMessageThread() != juce::Thread::getCurrentThreadId();
}

} // namespace zt
