#pragma once

#include "framework/core/AsapUpdater.h"
#include "framework/util/RealtimeSafeNotifier.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>

namespace zt
{
/** Carries MIDI (from the audio thread) and host state blobs (from any host
    thread) to the message thread in preallocated slots.

    A slot is claimed with an atomic flag and stays busy until its event has
    been delivered, so nothing queued is ever overwritten; when every slot of a
    pool is busy the event is dropped rather than waited for. MIDI buffers are
    swapped, never copied, and every slot's buffer has storage reserved before
    it can be handed to the audio thread, so the host's buffer that comes back
    in exchange never needs to grow for an ordinary block.

    The queue itself takes no lock either: posting threads claim a cell of a
    bounded ring with an atomic counter (a sequence number per cell tells
    whether it is free or filled), so the audio thread never waits for the
    message thread. The ring has room for every slot at once, so it is never
    full. Off the message thread, queued events are announced through the
    real-time safe notifier (atomic flags only), not by posting a message,
    which would lock and write to the message queue on the audio thread.
*/
class HostEventsReceiver : public AsapUpdater
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void handleHostMidiMessage (const juce::MidiMessage& message) = 0;
        virtual void handleHostSetStateInformation (const juce::MemoryBlock& state) = 0;
    };

    class HostEvent
    {
    public:
        virtual ~HostEvent() = default;

        /** Called when the event is queued, on the posting thread. */
        virtual void posted (Delegate&) {}
        virtual void deliver (Delegate& delegate) = 0;

        bool isBusy() const noexcept { return busy.load(); }

    protected:
        /** Message thread, after delivery and before the slot is freed. */
        virtual void recycle() {}

    private:
        friend class HostEventsReceiver;
        std::atomic<bool> busy { false };
    };

    class HostMidiMessages : public HostEvent
    {
    public:
        HostMidiMessages();
        void deliver (Delegate& delegate) override;

        juce::MidiBuffer buffer;

    protected:
        void recycle() override;
    };

    class HostSetStateInformation : public HostEvent
    {
    public:
        void deliver (Delegate& delegate) override;

        juce::MemoryBlock data;
    };

    static constexpr int numMidiSlots = 2048;
    static constexpr int numStateSlots = 16;
    /** Storage each MIDI slot keeps for the host: about fifty short messages a block. */
    static constexpr int midiSlotReserveBytes = 512;

    HostEventsReceiver();
    ~HostEventsReceiver() override;

    void setDelegate (Delegate* newDelegate) noexcept { delegate = newDelegate; }
    Delegate* getDelegate() const noexcept { return delegate; }

    /** A free slot marked busy, or null when all are busy. */
    HostMidiMessages* claimMidiSlot() noexcept;
    HostSetStateInformation* claimStateSlot() noexcept;

    /** Queues a claimed slot and arranges its delivery. */
    void postEvent (HostEvent& event);

    /** Audio thread: swaps the block's MIDI into a slot and posts it; false (MIDI left in place) when it is
        empty or all slots are busy. */
    bool postMidi (juce::MidiBuffer& blockMidi);

    /** Any host thread: copies a state blob into a slot and posts it; false when empty or all slots are busy. */
    bool postStateInformation (const void* data, int sizeInBytes);

    /** Delivers queued events in the order they were posted. */
    void deliverPendingEvents();
    void handleAsapUpdate() override;

    /** Events posted and not yet taken for delivery. */
    int getNumQueuedEvents() const noexcept;

private:
    class DeliveryNotifier : public RealtimeSafeNotifier
    {
    public:
        explicit DeliveryNotifier (HostEventsReceiver& r) : receiver (r) {}
        void handleNotification() override { receiver.deliverPendingEvents(); }

    private:
        HostEventsReceiver& receiver;
    };

    template <typename SlotType>
    static SlotType* claim (SlotType* slots, int numSlots, std::atomic<int>& lastClaimed) noexcept;

    /** One cell of the queue's ring: its sequence number says whether the
        position it stands for is free (equal) or filled (one more). */
    struct QueueCell
    {
        std::atomic<size_t> sequence { 0 };
        HostEvent* event = nullptr;
    };

    void appendToQueue (HostEvent& event) noexcept;
    HostEvent* takeOldestEvent() noexcept;

    // A power of two with room for every slot at once.
    static constexpr size_t queueCapacity = 4096;
    static_assert (queueCapacity >= (size_t) (numMidiSlots + numStateSlots));
    static_assert ((queueCapacity & (queueCapacity - 1)) == 0);

    Delegate* delegate = nullptr;
    std::unique_ptr<QueueCell[]> queue;
    std::atomic<size_t> queueHead { 0 }, queueTail { 0 }; // next position to take, next to fill
    std::unique_ptr<HostMidiMessages[]> midiSlots;
    std::atomic<int> lastMidiSlot { -1 };  // atomic: several threads may claim at once
    std::unique_ptr<HostSetStateInformation[]> stateSlots;
    std::atomic<int> lastStateSlot { -1 };
    DeliveryNotifier deliveryNotifier { *this };

    JUCE_DECLARE_NON_COPYABLE (HostEventsReceiver)
};
} // namespace zt
