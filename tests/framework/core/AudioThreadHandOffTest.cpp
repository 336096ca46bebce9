// The hand-off of a new setup to the audio thread: served at the next block
// while audio runs, run by the requester under the callback lock when not.
#include "tests/framework/core/SetupTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace qs::test;

namespace
{
class HandOffTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This is the work a request stands for, whichever thread ends up doing it. Recording the
        // thread afterwards is how the tests tell whether the audio thread or the requester ran
        // it.
        slots->getHandOff().setFunction ([this]
        {
            slots->installPendingSetup (&owner);
            installThread = juce::Thread::getCurrentThreadId();
        });

        installNew (1.0f);
        // Puts a first setup in place directly, without the hand-off and without an owner. That
        // leaves installThread null and the owner's change count at 0, which the tests below rely
        // on.
        slots->installPendingSetup (nullptr);
    }

    void TearDown() override
    {
        // The thread has to be joined before the slots go away, because its loop uses them for
        // every block.
        stopAudio();
        slots.reset();
        // Old setups are deleted on the message thread, so its loop must run until the counts
        // agree. The checks after it catch both a leaked setup and one deleted on the wrong
        // thread.
        runMessageLoopUntil ([this] { return log.deleted.load() == log.created.load(); });
        EXPECT_EQ (log.deleted.load(), log.created.load());
        EXPECT_EQ (log.deletedOffMessageThread.load(), 0);
    }

    // The slots take ownership; the returned pointer is only meant for comparing with
    // getCurrentSetup. Nothing is installed yet, that takes a request or a direct call.
    FakeSetup* installNew (float level)
    {
        auto setup = makePreparedSetup (log, level);
        auto* raw = setup.get();
        slots->setPendingSetup (std::move (setup));
        return raw;
    }

    /** An audio thread that serves `servedFor` once per 5 ms block, like the device callback. */
    void startAudio (juce::AudioProcessor* servedFor)
    {
        audio = std::thread ([this, servedFor]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            const juce::Array<juce::AudioChannelSet> stereo { juce::AudioChannelSet::stereo() };

            while (! stopRequested.load())
            {
                {
                    // Held for the whole block but released before the sleep, so a requester
                    // waiting for the same lock can get in between two blocks.
                    const juce::ScopedLock sl (processor.getCallbackLock());
                    // Serving comes before processing, so a setup installed here already plays in
                    // this block.
                    slots->getHandOff().serve (servedFor, true);
                    slots->process (buffer.getArrayOfWritePointers(), buffer.getArrayOfReadPointers(), 256,
                                    stereo, stereo, 44100.0f);
                }

                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            }
        });
    }

    void stopAudio()
    {
        stopRequested = true;

        // Tests that never started the thread leave it unjoinable, and joining it then would
        // throw.
        if (audio.joinable())
            audio.join();
    }

    SetupLog log;
    RecordingOwner owner;
    TestProcessor processor;
    std::unique_ptr<zt::PluginSetupSlots> slots = std::make_unique<zt::PluginSetupSlots> (&owner, 4);
    // Written by whichever thread installs and read by the test, hence atomic. Null means that the
    // function has not run.
    std::atomic<juce::Thread::ThreadID> installThread { nullptr };
    std::atomic<bool> stopRequested { false };
    std::thread audio;
};
} // namespace

TEST_F (HandOffTest, WithoutAudioTheRequesterInstallsAfterTheTimeout)
{
    auto* next = installNew (2.0f);
    slots->getHandOff().request (&processor);

    EXPECT_TRUE (slots->getHandOff().isDone());
    EXPECT_FALSE (slots->getHandOff().isPending());
    EXPECT_EQ (slots->getCurrentSetup(), next);
    EXPECT_EQ (installThread.load(), juce::Thread::getCurrentThreadId());
    // Counts the requested install only, since the one in SetUp had no owner to notify.
    EXPECT_EQ (owner.changedCalls.load(), 1);

    // No block has been served since: the next request does not wait for the audio thread again.
    EXPECT_FALSE (slots->getHandOff().isAudioAlive());
    auto* third = installNew (3.0f);
    slots->getHandOff().request (&processor);
    EXPECT_EQ (slots->getCurrentSetup(), third);
}

TEST_F (HandOffTest, LiveAudioThreadServesTheRequestAtItsNextBlock)
{
    startAudio (&processor);
    auto* next = installNew (2.0f);
    slots->getHandOff().request (&processor);

    EXPECT_EQ (slots->getCurrentSetup(), next);
    // The request returns only when the setup is in place, so the thread id can be read without
    // further waiting.
    EXPECT_NE (installThread.load(), juce::Thread::getCurrentThreadId()) << "installed by the audio thread";
    EXPECT_TRUE (slots->getHandOff().isAudioAlive());
}

TEST_F (HandOffTest, AudioThreadOfAnotherProcessorLeavesTheRequestToTheRequester)
{
    TestProcessor other;
    startAudio (&other);
    auto* next = installNew (2.0f);
    // The audio thread serves for a different processor than the one named here, so its calls
    // don't answer this request, although blocks keep coming. The requester has to install the
    // setup itself.
    slots->getHandOff().request (&processor);

    EXPECT_EQ (slots->getCurrentSetup(), next);
    EXPECT_EQ (installThread.load(), juce::Thread::getCurrentThreadId());
}

TEST_F (HandOffTest, ServeWithoutARequestDoesNothing)
{
    auto* current = slots->getCurrentSetup();
    slots->getHandOff().serve (&processor, true);

    EXPECT_EQ (slots->getCurrentSetup(), current);
    // The current setup would look the same if the function had run with nothing pending; the null
    // thread id shows that it was not called at all.
    EXPECT_EQ (installThread.load(), nullptr);
}
