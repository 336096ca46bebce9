#include "framework/core/HostEventsReceiver.h"

namespace zt
{
HostEventsReceiver::HostMidiMessages::HostMidiMessages()
{
    buffer.ensureSize (midiSlotReserveBytes);
}

void HostEventsReceiver::HostMidiMessages::deliver (Delegate& target)
{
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
    : queue ((size_t) queueCapacity, nullptr),
      midiSlots (std::make_unique<HostMidiMessages[]> ((size_t) numMidiSlots)),
      stateSlots (std::make_unique<HostSetStateInformation[]> ((size_t) numStateSlots))
{
}

HostEventsReceiver::~HostEventsReceiver()
{
    cancelPendingUpdate();
    deliveryNotifier.testAndClearPending();
}

template <typename SlotType>
SlotType* HostEventsReceiver::claim (SlotType* slots, int numSlots, std::atomic<int>& lastClaimed) noexcept
{
    const int start = juce::jlimit (0, numSlots - 1, lastClaimed.load (std::memory_order_relaxed));
    int index = start;

    do
    {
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
    if (delegate != nullptr)
        event.posted (*delegate);

    {
        const juce::ScopedLock sl (lock);
        jassert (queueSize < queueCapacity);
        queue[(size_t) ((queueStart + queueSize) % queueCapacity)] = &event;
        ++queueSize;
    }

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

    slot->data.replaceAll (data, (size_t) sizeInBytes);
    postEvent (*slot);
    return true;
}

HostEventsReceiver::HostEvent* HostEventsReceiver::takeOldestEvent()
{
    const juce::ScopedLock sl (lock);

    if (queueSize == 0)
        return nullptr;

    auto* event = queue[(size_t) queueStart];
    queue[(size_t) queueStart] = nullptr;
    queueStart = (queueStart + 1) % queueCapacity;
    --queueSize;
    return event;
}

void HostEventsReceiver::deliverPendingEvents()
{
    while (auto* event = takeOldestEvent())
    {
        if (delegate != nullptr)
            event->deliver (*delegate);

        event->recycle();
        event->busy.store (false);
    }
}

void HostEventsReceiver::handleAsapUpdate()
{
    deliverPendingEvents();
}

int HostEventsReceiver::getNumQueuedEvents() const
{
    const juce::ScopedLock sl (lock);
    return queueSize;
}
} // namespace zt
