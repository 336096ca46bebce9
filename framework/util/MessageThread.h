#pragma once

namespace zt
{

/** True when a message manager exists and the calling thread is not its
    message thread.

    MessageManager::isThisTheMessageThread takes a mutex; this compares the
    stored thread id directly, which is all the audio thread may do. The id
    is set once, when the message manager is made, before any audio runs.
*/
bool isOffTheMessageThread() noexcept;

} // namespace zt
