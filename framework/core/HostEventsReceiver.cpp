/*
 * Moves host MIDI and state blobs through claimed slots and one shared ring to a delegate. Posting
 * claims a slot, fills it, appends it to the ring and announces it; delivery takes events in ring
 * order, hands them over, recycles them and only then frees the slot. Because both pools share the
 * ring, MIDI and state keep their order relative to each other.
 */
#include "framework/core/HostEventsReceiver.h"

namespace zt
{
HostEventsReceiver::HostMidiMessages::HostMidiMessages()
{
    buffer.ensureSize (midiSlotReserveBytes);
}

void HostEventsReceiver::HostMidiMessages::deliver (Delegate& target)
{
    // The sample position within the block travels as the message's time stamp.
    for (const auto metadata : buffer)
        target.handleHostMidiMessage (juce::MidiMessage (metadata.data, metadata.numBytes, (double) metadata.samplePosition));
}

void HostEventsReceiver::HostMidiMessages::recycle()
{
    // The buffer that came back from the audio thread is the host's old one:
    // give it the reserve again here, where allocating is allowed.
    buffer.clear();
    buffer.ensureSize (midiSlotReserveBytes);
}

void HostEventsReceiver::HostSetStateInformation::deliver (Delegate& target)
{
    target.handleHostSetStateInformation (data);
}

HostEventsReceiver::HostEventsReceiver()
    : queue (std::make_unique<QueueCell[]> (queueCapacity)),
      midiSlots (std::make_unique<HostMidiMessages[]> ((size_t) numMidiSlots)),
      stateSlots (std::make_unique<HostSetStateInformation[]> ((size_t) numStateSlots))
{
    // A sequence equal to its position marks a cell as free, so the ring starts out empty for
    // positions 0 to 4095.
    for (size_t i = 0; i < queueCapacity; ++i)
        queue[i].sequence.store (i, std::memory_order_relaxed);
}

HostEventsReceiver::~HostEventsReceiver()
{
    // Both ways of announcing a delivery are withdrawn before the slots and the ring are
    // destroyed.
    cancelPendingUpdate();
    deliveryNotifier.testAndClearPending();
}

template <typename SlotType>
SlotType* HostEventsReceiver::claim (SlotType* slots, int numSlots, std::atomic<int>& lastClaimed) noexcept
{
    // The search begins at the last claimed slot; the initial -1 is clamped to 0. The hint may be
    // stale when several threads claim, which only lengthens the search.
    const int start = juce::jlimit (0, numSlots - 1, lastClaimed.load (std::memory_order_relaxed));
    int index = start;

    do
    {
        // The exchange lets exactly one thread see false, so two claimants cannot share a slot.
        // After one full round without success the caller gets null.
        if (! slots[index].busy.exchange (true))
        {
            lastClaimed.store (index, std::memory_order_relaxed);
            return slots + index;
        }

        index = (index + 1) % numSlots;
    }
    while (index != start);

    return nullptr;
}

HostEventsReceiver::HostMidiMessages* HostEventsReceiver::claimMidiSlot() noexcept
{
    return claim (midiSlots.get(), numMidiSlots, lastMidiSlot);
}

HostEventsReceiver::HostSetStateInformation* HostEventsReceiver::claimStateSlot() noexcept
{
    return claim (stateSlots.get(), numStateSlots, lastStateSlot);
}

void HostEventsReceiver::postEvent (HostEvent& event)
{
    // Runs before the event is queued, because from then on the other thread may deliver and
    // recycle it.
    if (delegate != nullptr)
        event.posted (*delegate);

    appendToQueue (event);

    if (wouldPost())
        deliveryNotifier.notify();
    else
        triggerAsapUpdate();
}

bool HostEventsReceiver::postMidi (juce::MidiBuffer& blockMidi)
{
    if (blockMidi.isEmpty())
        return false;

    auto* slot = claimMidiSlot();

    if (slot == nullptr)
        return false;

    // The swap hands this buffer to the caller, so it must be empty or old messages would appear
    // in the block.
    slot->buffer.clear();
    slot->buffer.swapWith (blockMidi);
    postEvent (*slot);
    return true;
}

bool HostEventsReceiver::postStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 1)
        return false;

    auto* slot = claimStateSlot();

    if (slot == nullptr)
        return false;

    // Unlike the MIDI path this copies, since the caller keeps its data, and it may allocate.
    slot->data.replaceAll (data, (size_t) sizeInBytes);
    postEvent (*slot);
    return true;
}

void HostEventsReceiver::appendToQueue (HostEvent& event) noexcept
{
    auto position = queueTail.load (std::memory_order_relaxed);

    for (;;)
    {
        // The mask wraps positions because the capacity is a power of two: position 4097 uses cell
        // 4097 & 4095 = 1.
        auto& cell = queue[position & (queueCapacity - 1)];
        const auto sequence = cell.sequence.load (std::memory_order_acquire);

        if (sequence == position)
        {
            if (queueTail.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
            {
                // The pointer is written before the release store, so a reader that sees position
                // + 1 also sees the event.
                cell.event = &event;
                cell.sequence.store (position + 1, std::memory_order_release);
                return;
            }
        }
        else if (sequence < position)
        {
            // Full: cannot happen, every slot fits at once.
            jassertfalse;
            return;
        }
        else
        {
            // Another poster took this position first; retry from the current tail.
            position = queueTail.load (std::memory_order_relaxed);
        }
    }
}

HostEventsReceiver::HostEvent* HostEventsReceiver::takeOldestEvent() noexcept
{
    auto position = queueHead.load (std::memory_order_relaxed);

    for (;;)
    {
        auto& cell = queue[position & (queueCapacity - 1)];
        const auto sequence = cell.sequence.load (std::memory_order_acquire);

        if (sequence == position + 1)
        {
            if (queueHead.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
            {
                auto* event = cell.event;
                cell.event = nullptr;
                // Frees the cell for its next lap: after position 1 is taken the sequence becomes
                // 4097, the next position that maps to this cell.
                cell.sequence.store (position + queueCapacity, std::memory_order_release);
                return event;
            }
        }
        else if (sequence <= position)
        {
            // Empty, or the oldest position is claimed and still being filled:
            // its poster notifies once it is in.
            return nullptr;
        }
        else
        {
            position = queueHead.load (std::memory_order_relaxed);
        }
    }
}

void HostEventsReceiver::deliverPendingEvents()
{
    while (auto* event = takeOldestEvent())
    {
        if (delegate != nullptr)
            event->deliver (*delegate);

        // Done even without a delegate, so undelivered events still give their slots back.
        event->recycle();
        // Must come last: once the flag drops, a poster may claim the slot and refill it.
        event->busy.store (false);
    }
}

void HostEventsReceiver::handleAsapUpdate()
{
    deliverPendingEvents();
}

int HostEventsReceiver::getNumQueuedEvents() const noexcept
{
    // The two loads are not one snapshot, so the count is approximate while other threads post or
    // take.
    const auto head = queueHead.load();
    const auto tail = queueTail.load();
    return tail > head ? (int) (tail - head) : 0;
}
} // namespace zt
