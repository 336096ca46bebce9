#pragma once

namespace qs::test
{
/** Counts the pthread mutex acquisitions (lock and trylock, and so every
    juce::CriticalSection and std::mutex) made by the calling thread while the
    counter lives.

    The thread sanitizer intercepts these functions itself, so in sanitizer
    builds the counter is not available and the checks that need it skip.
*/
class LockCounter
{
public:
    LockCounter() noexcept;
    ~LockCounter();

    LockCounter (const LockCounter&) = delete;
    LockCounter& operator= (const LockCounter&) = delete;

    /** Mutex acquisitions made on this thread since construction. */
    long count() const noexcept;

    static bool isAvailable() noexcept;

private:
    long startCount;
};
} // namespace qs::test
