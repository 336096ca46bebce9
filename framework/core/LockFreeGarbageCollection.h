#pragma once

#include "framework/util/RealtimeSafeNotifier.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <memory>

namespace zt
{
/** Takes objects off a real-time thread and deletes them on the message thread.

    push() never locks, allocates or deletes: the object goes into a
    single-producer FIFO of `capacity` cells, and the notifier's handler
    collects the FIFO on the message thread. When the FIFO is full the object
    is linked into an intrusive lock-free list instead (through the object's
    own `nextGarbage` pointer), so it is neither leaked nor deleted on the
    pushing thread; collect() empties both.
*/
template <typename ObjectType, int capacity>
class LockFreeGarbageCollection : public RealtimeSafeNotifier
{
public:
    LockFreeGarbageCollection() = default;

    ~LockFreeGarbageCollection() override
    {
        testAndClearPending();
        collect();
    }

    LockFreeGarbageCollection (const LockFreeGarbageCollection&) = delete;
    LockFreeGarbageCollection& operator= (const LockFreeGarbageCollection&) = delete;

    /** Producer side; one producing thread at a time. */
    void push (std::unique_ptr<ObjectType> owned) noexcept
    {
        if (owned == nullptr)
            return;

        auto* object = owned.release();

        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        fifo.prepareToWrite (1, start1, size1, start2, size2);

        if (size1 > 0)
        {
            cells[(size_t) start1] = object;
            fifo.finishedWrite (1);
        }
        else
        {
            object->nextGarbage = overflow.load (std::memory_order_relaxed);

            while (! overflow.compare_exchange_weak (object->nextGarbage, object,
                                                     std::memory_order_release, std::memory_order_relaxed))
            {
            }
        }

        notify();
    }

    /** Message thread: deletes everything pushed so far. */
    void collect()
    {
        while (fifo.getNumReady() > 0)
        {
            int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
            const int numReady = fifo.getNumReady();
            fifo.prepareToRead (numReady, start1, size1, start2, size2);

            deleteCells (start1, size1);
            deleteCells (start2, size2);
            fifo.finishedRead (size1 + size2);
        }

        for (auto* object = overflow.exchange (nullptr, std::memory_order_acquire); object != nullptr;)
        {
            auto* next = object->nextGarbage;
            delete object;
            object = next;
        }
    }

    int getNumWaiting() const noexcept
    {
        int count = fifo.getNumReady();

        for (auto* object = overflow.load (std::memory_order_acquire); object != nullptr; object = object->nextGarbage)
            ++count;

        return count;
    }

    void handleNotification() override
    {
        collect();
    }

private:
    void deleteCells (int start, int size)
    {
        for (int i = start; i < start + size; ++i)
        {
            delete cells[(size_t) i];
            cells[(size_t) i] = nullptr;
        }
    }

    // The dependency's FIFO keeps one cell free, so one more cell lets `capacity` objects wait.
    juce::AbstractFifo fifo { capacity + 1 };
    std::array<ObjectType*, (size_t) capacity + 1> cells {};
    std::atomic<ObjectType*> overflow { nullptr };
};
} // namespace zt
