// The audio path under a real audio thread: nothing on it allocates, and the
// message thread can install setups and take events while it runs (this test
// is meant for the thread-sanitizer build too).
#include "framework/core/HostEventsReceiver.h"
#include "tests/framework/core/SetupTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace qs::test;

namespace
{
class CountingDelegate : public zt::HostEventsReceiver::Delegate
{
public:
    void handleHostMidiMessage (const juce::MidiMessage&) override { ++midiMessages; }
    void handleHostSetStateInformation (const juce::MemoryBlock&) override { ++states; }

    int midiMessages = 0, states = 0;
};

/** The device callback of a core: serve the hand-off, run the slots, hand MIDI over. */
class FakeAudioDevice
{
public:
    FakeAudioDevice (zt::PluginSetupSlots& s, zt::HostEventsReceiver& r, juce::AudioProcessor& p)
        : slots (s), receiver (r), processor (p)
    {
    }

    ~FakeAudioDevice() { stop(); }

    /** Runs blocks of the given sizes in turn, each followed by its real duration (scaled). */
    void start (std::vector<int> sizes, double realtimeFactor, int minimumBlocks)
    {
        // Set before the thread exists, so run() can read the sizes without a lock. The list must
        // not be empty, since run() takes the block number modulo its size.
        blockSizes = std::move (sizes);
        thread = std::thread ([this, realtimeFactor, minimumBlocks] { run (realtimeFactor, minimumBlocks); });
    }

    void stop()
    {
        // Never cleared again, so a device runs only once. finish(), TearDown() and the destructor
        // may each call stop(), as joinable() is false after the first join.
        stopRequested = true;

        if (thread.joinable())
            thread.join();
    }

    void pause (bool shouldPause) { paused = shouldPause; }

    std::atomic<long> allocations { -1 };
    std::atomic<int> blocks { 0 }, midiPosted { 0 }, midiDropped { 0 };

private:
    void run (double realtimeFactor, int minimumBlocks)
    {
        const juce::Array<juce::AudioChannelSet> stereo { juce::AudioChannelSet::stereo() };
        // Allocated before the counter starts. 16384 samples is also the largest block a test may
        // ask for, as process() gets this buffer for both input and output.
        juce::AudioBuffer<float> buffer (2, 16384);
        juce::MidiBuffer midi;
        midi.ensureSize (zt::HostEventsReceiver::midiSlotReserveBytes);

        AllocationCounter counter;

        // A stop request ends the loop only once minimumBlocks have run, so a test that finishes
        // quickly still covers the sizes it planned for.
        for (int i = 0; ! stopRequested.load() || i < minimumBlocks; ++i)
        {
            if (paused.load())
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
                // Cancels the loop's own increment: a paused pass counts neither towards
                // minimumBlocks nor as a step through the sizes.
                --i;
                continue;
            }

            const int numSamples = blockSizes[(size_t) i % blockSizes.size()];

            {
                const juce::ScopedLock sl (processor.getCallbackLock());
                // Served before process(), so that a setup installed here already renders this
                // block, and under the callback lock that the message-thread fallback also takes.
                slots.getHandOff().serve (&processor, true);
                slots.process (buffer.getArrayOfWritePointers(), buffer.getArrayOfReadPointers(), numSamples,
                               stereo, stereo, 44100.0f);

                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
                midi.addEvent (juce::MidiMessage::noteOff (1, 60), numSamples - 1);

                if (receiver.postMidi (midi))
                    ++midiPosted;
                else
                    ++midiDropped;
            }

            ++blocks;
            // 4096 samples at a factor of 0.05 give 4643 microseconds; 37 samples at 1.0 give 839,
            // which the lower bound lifts to 1000. The sleep lies outside the lock so that the
            // message thread can get it.
            const auto micros = (long long) (1.0e6 * realtimeFactor * numSamples / 44100.0);
            std::this_thread::sleep_for (std::chrono::microseconds (juce::jmax (1000LL, micros)));
        }

        allocations = counter.count();
    }

    zt::PluginSetupSlots& slots;
    zt::HostEventsReceiver& receiver;
    juce::AudioProcessor& processor;
    std::vector<int> blockSizes;
    std::atomic<bool> stopRequested { false }, paused { false };
    std::thread thread;
};

class RealtimeAudioPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        receiver.setDelegate (&delegate);
        receiver.setProcessor (&processor);
        slots->getHandOff().setFunction ([this] { slots->installPendingSetup (&owner); });
        slots->setPendingSetup (makePreparedSetup (log, 0.1f, tailNeverFinishes));
        // Installed without the owner, so changedCalls starts at 0 and a test can count its own
        // installs exactly, as the first test does with its seven.
        slots->installPendingSetup (nullptr);
    }

    /** Message thread: hands a new setup over and lets queued events through. */
    FakeSetup* installThroughHandOff (float level, float tailSeconds)
    {
        auto setup = makePreparedSetup (log, level, tailSeconds);
        auto* raw = setup.get();
        slots->setPendingSetup (std::move (setup));
        slots->getHandOff().request (&processor);
        runMessageLoopFor (10);
        return raw;
    }

    void finish()
    {
        // Stopped first, so that midiPosted is final and no new MIDI can refill the queue while it
        // drains. Each posted block holds a note-on and a note-off, hence two messages per post.
        device.stop();
        runMessageLoopUntil ([this] { return receiver.getNumQueuedEvents() == 0; });
        EXPECT_EQ (delegate.midiMessages, 2 * device.midiPosted.load());
    }

    void TearDown() override
    {
        device.stop();
        slots.reset();
        runMessageLoopUntil ([this] { return log.deleted.load() == log.created.load(); });
        EXPECT_EQ (log.deleted.load(), log.created.load()) << "a setup leaked";
        EXPECT_EQ (log.deletedOffMessageThread.load(), 0);
    }

    SetupLog log;
    RecordingOwner owner;
    TestProcessor processor;
    CountingDelegate delegate;
    zt::HostEventsReceiver receiver;
    std::unique_ptr<zt::PluginSetupSlots> slots = std::make_unique<zt::PluginSetupSlots> (&owner, 4);
    FakeAudioDevice device { *slots, receiver, processor };
};
} // namespace

TEST_F (RealtimeAudioPathTest, SlotsTailsAndMidiHandOverNeverAllocate)
{
    QS_REQUIRE_ALLOCATION_COUNTER();

    const std::vector<int> sizes { 1, 31, 32, 100, 256, 512, 1000, 4096, 16384 };
    // Nine sizes and a minimum of 36 blocks run each size at least four times. The factor of 0.05
    // cuts the longest wait, for 16384 samples, from about 372 ms to about 19.
    device.start (sizes, 0.05, 4 * (int) sizes.size());

    // Enough installs to fill every spillover slot and evict from them on the audio thread.
    for (int i = 0; i < 7; ++i)
        installThroughHandOff (1.0f + (float) i, i % 2 == 0 ? tailNeverFinishes : 0.01f);

    finish();
    EXPECT_GE (device.blocks.load(), 4 * (int) sizes.size());
    EXPECT_EQ (device.allocations.load(), 0);
    EXPECT_EQ (device.midiDropped.load(), 0);
    EXPECT_EQ (owner.changedCalls.load(), 7);
}

TEST_F (RealtimeAudioPathTest, MessageThreadInstallsAndPostsWhileAudioRuns)
{
    device.start ({ 64, 128, 100, 512, 37, 256 }, 1.0, 0);

    // Two hundred posts 7 ms apart take at least 1.4 s, most of the 1.6 s the installs run;
    // hostDone ends the loop early if the sleeps overrun.
    std::atomic<bool> hostDone { false };
    std::atomic<int> statesPosted { 0 };
    std::thread host ([&]
    {
        for (int i = 0; i < 200 && ! hostDone.load(); ++i)
        {
            const juce::String state ("state " + juce::String (i));

            if (receiver.postStateInformation (state.toRawUTF8(), (int) state.getNumBytesAsUTF8()))
                ++statesPosted;

            std::this_thread::sleep_for (std::chrono::milliseconds (7));
        }
    });

    FakeSetup* last = nullptr;
    const auto runFor = [&] (int ms)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
        int i = 0;

        while (juce::Time::getMillisecondCounter() < end)
        {
            ++i;
            // Every third install gets a tail that never finishes; the others go by i % 5, so i =
            // 4 gives 0.08 s and i = 5 a tail that is over at once.
            last = installThroughHandOff ((float) i, i % 3 == 0 ? tailNeverFinishes : 0.02f * (float) (i % 5));
        }
    };

    runFor (600);

    // With the device paused, requests fall back to the message thread under the callback lock.
    device.pause (true);
    runFor (400);
    device.pause (false);
    runFor (600);

    hostDone = true;
    // Joined before finish(), so that statesPosted is final and the queue is drained with the last
    // state in it.
    host.join();
    finish();

    EXPECT_EQ (slots->getCurrentSetup(), last);
    EXPECT_EQ (delegate.states, statesPosted.load());
    EXPECT_GT (device.midiPosted.load(), 100);
}
