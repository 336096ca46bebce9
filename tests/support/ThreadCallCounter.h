#pragma once

namespace qs::test
{
/** Counts the calls of one kind that the calling thread makes while the
    counter lives, as a hook in the program sees them: callsOnThisThread
    reads the hook's count for the calling thread. Counters nest; each sees
    the calls made during its own life.

    Sanitizer builds put their own hooks on these functions, so there no
    counter is available and the tests that need one skip.
*/
template <long (*callsOnThisThread)() noexcept>
class ThreadCallCounter
{
public:
    ThreadCallCounter() noexcept : startCount (callsOnThisThread()) {}

    ThreadCallCounter (const ThreadCallCounter&) = delete;
    ThreadCallCounter& operator= (const ThreadCallCounter&) = delete;

    /** Calls made on this thread since construction. */
    long count() const noexcept { return callsOnThisThread() - startCount; }

    static bool isAvailable() noexcept
    {
#if defined (QS_SANITIZED)
        return false;
#else
        return true;
#endif
    }

private:
    const long startCount;
};
} // namespace qs::test
