// MIDI and host state reach the message thread in preallocated slots, in the
// order they were posted; a full pool drops the event instead of blocking.
#include "framework/core/AsapUpdater.h"
#include "framework/core/HostEventsReceiver.h"
#include "tests/framework/core/SetupTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace qs::test;

namespace
{
// Checks how host MIDI and state blobs travel from a posting thread to a delegate, and when an
// AsapUpdater runs its callback. The fixture installs a recording delegate, posts from a
// short-lived thread and then pumps the message loop, so that queued and delivered states can be
// told apart. A post made on the message thread, or with a non-realtime processor set, is
// delivered before the call returns. Slots are claimed, posted and freed by delivery, and the pool
// tests depend on that cycle.
class RecordingDelegate : public zt::HostEventsReceiver::Delegate
{
public:
    void handleHostMidiMessage (const juce::MidiMessage& message) override
    {
        midi.add (message);
        order << "m";
        // One delivery on another thread leaves the flag false for the rest of the test.
        onMessageThread &= juce::MessageManager::existsAndIsCurrentThread();
    }

    void handleHostSetStateInformation (const juce::MemoryBlock& state) override
    {
        states.add (state.toString());
        order << "s";
        onMessageThread &= juce::MessageManager::existsAndIsCurrentThread();
    }

    juce::Array<juce::MidiMessage> midi;
    juce::StringArray states;
    juce::String order;
    bool onMessageThread = true;
};

class HostEventsTest : public ::testing::Test
{
protected:
    void SetUp() override { receiver.setDelegate (&delegate); }

    // Joins before returning, so the message thread is blocked while the function runs and cannot
    // deliver anything in between. Expectations about events that are still queued therefore do
    // not depend on timing.
    template <typename Function>
    static void onAnotherThread (Function&& function)
    {
        std::thread (std::forward<Function> (function)).join();
    }

    bool postState (const juce::String& text)
    {
        return receiver.postStateInformation (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
    }

    void deliverAll()
    {
        // The result of the wait is not checked here, so the expectations after each call have to
        // notice a missing delivery.
        runMessageLoopUntil ([this] { return receiver.getNumQueuedEvents() == 0; });
    }

    RecordingDelegate delegate;
    zt::HostEventsReceiver receiver;
};
} // namespace

TEST_F (HostEventsTest, MidiBufferIsDeliveredInOrderWithSamplePositions)
{
    juce::MidiBuffer block;
    block.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
    block.addEvent (juce::MidiMessage::controllerEvent (1, 7, 64), 17);
    block.addEvent (juce::MidiMessage::noteOff (1, 60), 200);

    onAnotherThread ([&] { EXPECT_TRUE (receiver.postMidi (block)); });
    EXPECT_TRUE (block.isEmpty()) << "the block's buffer is swapped out, not copied";
    EXPECT_TRUE (delegate.midi.isEmpty()) << "delivery waits for the message thread";

    deliverAll();
    ASSERT_EQ (delegate.midi.size(), 3);
    EXPECT_TRUE (delegate.midi[0].isNoteOn());
    // The sample position given to addEvent comes back as the message's time stamp: 3, 17 and 200.
    EXPECT_EQ (delegate.midi[0].getTimeStamp(), 3.0);
    EXPECT_TRUE (delegate.midi[1].isControllerOfType (7));
    EXPECT_EQ (delegate.midi[1].getTimeStamp(), 17.0);
    EXPECT_TRUE (delegate.midi[2].isNoteOff());
    EXPECT_EQ (delegate.midi[2].getTimeStamp(), 200.0);
    EXPECT_TRUE (delegate.onMessageThread);
}

TEST_F (HostEventsTest, MidiSlotIsReusedOnceDeliveredElseTheNextOneIsClaimed)
{
    auto* first = receiver.claimMidiSlot();
    receiver.postEvent (*first); // on the message thread: delivered and freed at once
    EXPECT_FALSE (first->isBusy());

    // The first slot is free again, so the search finds it before any other. It then stays busy
    // until it is posted, which pushes the next claim one slot further.
    auto* again = receiver.claimMidiSlot();
    EXPECT_EQ (again, first);

    auto* next = receiver.claimMidiSlot(); // `again` is still busy
    EXPECT_EQ (next, first + 1);

    receiver.postEvent (*again);
    receiver.postEvent (*next);
}

TEST_F (HostEventsTest, SeventeenthStateBlobIsDroppedUntilTheQueueIsDelivered)
{
    onAnotherThread ([this]
    {
        // Nothing is delivered while this thread runs, so posts 0 to 15 take all 16 slots and the
        // next one has to return false.
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE (postState ("state " + juce::String (i)));

        EXPECT_FALSE (postState ("dropped"));
    });

    deliverAll();
    ASSERT_EQ (delegate.states.size(), 16);
    EXPECT_EQ (delegate.states[0], "state 0");
    EXPECT_EQ (delegate.states[15], "state 15");

    onAnotherThread ([this]
    {
        // Sixteen more posts succeed only if delivery freed each slot, and they bring the total to
        // 16 + 16 = 32.
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE (postState ("again")) << "every slot is free after delivery";
    });
    deliverAll();
    EXPECT_EQ (delegate.states.size(), 32);
}

TEST_F (HostEventsTest, FullMidiPoolLeavesTheBlockInTheHostsBuffer)
{
    std::vector<zt::HostEventsReceiver::HostMidiMessages*> claimed;

    // Claiming without posting keeps each slot busy, so the loop ends with a null pointer once the
    // pool is used up.
    while (auto* slot = receiver.claimMidiSlot())
        claimed.push_back (slot);

    EXPECT_EQ ((int) claimed.size(), zt::HostEventsReceiver::numMidiSlots);

    juce::MidiBuffer block;
    block.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    EXPECT_FALSE (receiver.postMidi (block));
    // A refused post must not swap the buffer, or the note would be lost to the caller.
    EXPECT_EQ (block.getNumEvents(), 1);

    // Posting on the message thread delivers at once and frees the slots, which makes room for the
    // block refused above.
    for (auto* slot : claimed)
        receiver.postEvent (*slot);

    EXPECT_TRUE (receiver.postMidi (block));
}

TEST_F (HostEventsTest, MidiAndStateKeepTheirPostingOrder)
{
    onAnotherThread ([this]
    {
        juce::MidiBuffer block;
        block.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        receiver.postMidi (block);
        postState ("between");
        // The first post swapped the note-on out, so the block now holds the note-off alone. A
        // leftover event would give "msmm" instead of "msm".
        block.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
        receiver.postMidi (block);
    });

    deliverAll();
    EXPECT_EQ (delegate.order, "msm");
}

TEST_F (HostEventsTest, StateOnTheMessageThreadIsLoadedBeforeTheCallReturns)
{
    EXPECT_TRUE (postState ("now"));
    EXPECT_EQ (delegate.states, juce::StringArray ("now"));

    // A size of zero or null data is refused before the delegate hears of it, so the count stays
    // at 1.
    EXPECT_FALSE (receiver.postStateInformation ("x", 0));
    EXPECT_FALSE (receiver.postStateInformation (nullptr, 4));
    EXPECT_EQ (delegate.states.size(), 1);
}

TEST_F (HostEventsTest, OfflineRenderingDeliversOnThePostingThread)
{
    TestProcessor processor;
    processor.setNonRealtime (true);
    receiver.setProcessor (&processor);

    onAnotherThread ([this]
    {
        postState ("offline");
        // Checked inside the posting thread, before any message loop runs, so the delivery must
        // have happened within postState.
        EXPECT_EQ (delegate.states.size(), 1);
    });

    EXPECT_FALSE (delegate.onMessageThread);
}

TEST_F (HostEventsTest, WithoutDelegateEventsAreDroppedAndSlotsFreed)
{
    receiver.setDelegate (nullptr);
    onAnotherThread ([this]
    {
        for (int i = 0; i < zt::HostEventsReceiver::numStateSlots; ++i)
            postState ("nobody");
    });
    deliverAll();

    EXPECT_TRUE (delegate.states.isEmpty());

    // The claims are never posted, so each needs a slot of its own. A single slot still held by an
    // undelivered event would make one of them null.
    for (int i = 0; i < zt::HostEventsReceiver::numStateSlots; ++i)
        EXPECT_NE (receiver.claimStateSlot(), nullptr) << i;
}

namespace
{
class CountingUpdater : public zt::AsapUpdater
{
public:
    using AsapUpdater::AsapUpdater;

    void handleAsapUpdate() override
    {
        ++calls;
        lastOnMessageThread = juce::MessageManager::existsAndIsCurrentThread();
    }

    // Atomic because the offline case runs the callback on the triggering thread while the test
    // reads the results on its own.
    std::atomic<int> calls { 0 };
    std::atomic<bool> lastOnMessageThread { false };
};
} // namespace

TEST (AsapUpdater, RunsAtOnceOnTheMessageThreadOrOfflineAndPostsOtherwise)
{
    CountingUpdater updater;
    updater.triggerAsapUpdate();
    EXPECT_EQ (updater.calls.load(), 1);

    std::thread ([&] { updater.triggerAsapUpdate(); }).join();
    // The loop has not run since the trigger, so the count is still the 1 from the direct call.
    EXPECT_EQ (updater.calls.load(), 1) << "posted from another thread";
    EXPECT_TRUE (runMessageLoopUntil ([&] { return updater.calls.load() == 2; }));
    EXPECT_TRUE (updater.lastOnMessageThread.load());

    TestProcessor processor;
    processor.setNonRealtime (true);
    CountingUpdater offline (&processor);
    std::thread ([&] { offline.triggerAsapUpdate(); }).join();
    EXPECT_EQ (offline.calls.load(), 1);
    EXPECT_FALSE (offline.lastOnMessageThread.load());
}
