// Setup slots on one thread: which setups are heard, which are kept as
// spillover tails, and that every displaced setup ends on the message thread.
#include "tests/framework/core/SetupTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace qs::test;

namespace
{
// Drives `PluginSetupSlots` block by block and checks which setups are heard and when the
// displaced ones are deleted. `install` makes a setup current, which moves the previous one into a
// spillover slot if there is one. `processBlock` is what advances time, since tails are measured
// in processed samples and not by a clock. The log counts creations and deletions, and `TearDown`
// compares the two after every test.
constexpr float rate = 44100.0f;

class SetupSlotsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Destroying the slots lets go of the setups still held. Deletion may have to wait for the
        // message thread, so the loop runs before the counts are compared; a timeout then shows up
        // as a leak.
        slots.reset();
        runMessageLoopUntil ([this] { return log.deleted.load() == log.created.load(); });
        EXPECT_EQ (log.deleted.load(), log.created.load()) << "a setup leaked";
        EXPECT_EQ (log.deletedOffMessageThread.load(), 0);
    }

    // The returned pointer does not own the setup. Once the setup may have been displaced and
    // deleted, it is good only for comparing identity. A null `notify` installs without telling
    // the owner.
    FakeSetup* install (float level, float tailSeconds = 0.0f, zt::PluginSetupSlots::Owner* notify = nullptr)
    {
        auto setup = makePreparedSetup (log, level, tailSeconds);
        auto* raw = setup.get();
        slots->setPendingSetup (std::move (setup));
        slots->installPendingSetup (notify);
        return raw;
    }

    /** Processes one block of `input` and answers the last output sample of channel 0. */
    float processBlock (int numSamples = 512, float input = 0.0f, float blockRate = rate,
                        const juce::Array<juce::AudioChannelSet>& outputs = { juce::AudioChannelSet::stereo() })
    {
        // The buffer is reused without reallocating for smaller blocks. It serves as input and
        // output at once, so it has to be refilled with `input` before each call, or the previous
        // output would be fed back in.
        block.setSize (2, numSamples, false, false, true);
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (block.getWritePointer (channel), input, numSamples);

        slots->process (block.getArrayOfWritePointers(), block.getArrayOfReadPointers(), numSamples,
                        stereo, outputs, blockRate);
        return block.getSample (0, numSamples - 1);
    }

    // Collects distinct setups, so one found in two slots would count once in
    // `activeSpilloverSlots`.
    std::set<zt::PluginSetup*> spilloverSetups() const
    {
        std::set<zt::PluginSetup*> found;

        for (int i = 0; i < slots->getNumSpilloverSlots(); ++i)
            if (slots->getSpilloverSlot (i).isActive())
                found.insert (slots->getSpilloverSlot (i).getSetup());

        return found;
    }

    int activeSpilloverSlots() const { return (int) spilloverSetups().size(); }

    // Declared before `slots`, and so destroyed after it: setups still write to the log when they
    // are deleted.
    SetupLog log;
    RecordingOwner owner;
    const juce::Array<juce::AudioChannelSet> stereo { juce::AudioChannelSet::stereo() };
    std::unique_ptr<zt::PluginSetupSlots> slots = std::make_unique<zt::PluginSetupSlots> (&owner, 4);
    juce::AudioBuffer<float> block { 2, 512 };
};
} // namespace

TEST_F (SetupSlotsTest, SlotsAreNamedAndStartEmpty)
{
    EXPECT_EQ (slots->getCurrentSlot().getName(), "currentSlot");
    ASSERT_EQ (slots->getNumSpilloverSlots(), 4);
    EXPECT_EQ (slots->getSpilloverSlot (3).getName(), "spilloverSlot3");
    EXPECT_EQ (slots->getCurrentSetup(), nullptr);

    // With nothing installed the host hears silence, not its own input.
    EXPECT_EQ (processBlock (64, 1.0f), 0.0f);
}

TEST_F (SetupSlotsTest, InstallNotifiesTheOwnerAndRetiresTheDisplacedSetup)
{
    auto* first = install (1.0f, 0.0f, nullptr);
    EXPECT_EQ (slots->getCurrentSetup(), first);
    EXPECT_EQ (owner.aboutToChangeCalls.load(), 0) << "the first install has no core to notify";

    slots->setChangeReason (2);
    auto* second = install (2.0f, 0.0f, &owner);

    EXPECT_EQ (slots->getCurrentSetup(), second);
    EXPECT_EQ (owner.aboutToChangeCalls.load(), 1);
    EXPECT_EQ (owner.changedCalls.load(), 1);
    EXPECT_EQ (owner.lastReason.load(), 2);
    EXPECT_EQ (owner.lastNewSetup.load(), second);
    EXPECT_EQ (owner.lastDisplaced.load(), first);
    EXPECT_TRUE (first->isRetired());
    EXPECT_EQ (first->retiredCalls.load(), 1);
    EXPECT_FALSE (second->isRetired());
    // Being retired does not empty the slot. No block has been processed yet, so the first setup
    // is still there although it has no tail.
    EXPECT_EQ (spilloverSetups(), std::set<zt::PluginSetup*> { first });

    // Installing with nothing pending changes nothing.
    slots->installPendingSetup (&owner);
    EXPECT_EQ (owner.aboutToChangeCalls.load(), 1);
}

// Six installs displace five setups, one more than the slots can hold. The last sum is 63: 32 from
// the current setup, 1 from its input and 2 + 4 + 8 + 16 from the tails. If the four tails heard
// the input too, it would be 67.
TEST_F (SetupSlotsTest, FiveDisplacementsKeepTheFourNewest)
{
    std::vector<FakeSetup*> setups;

    // Levels are powers of two, so the output tells exactly which engines are heard.
    for (int i = 0; i < 6; ++i)
    {
        setups.push_back (install ((float) (1 << i), tailNeverFinishes, &owner));
        processBlock();
    }

    EXPECT_EQ (log.deleted.load(), 1) << "the oldest displaced setup is evicted";
    EXPECT_EQ (spilloverSetups(), (std::set<zt::PluginSetup*> { setups[1], setups[2], setups[3], setups[4] }));

    // The current setup hears the input, the spillover setups hear silence.
    EXPECT_EQ (processBlock (512, 1.0f), 32.0f + 1.0f + 2.0f + 4.0f + 8.0f + 16.0f);
}

TEST_F (SetupSlotsTest, OldTailIsHeardBesideTheNewSetupUntilItFinishes)
{
    install (0.25f, 0.1f);
    processBlock();
    install (0.5f);

    int samplesWithTail = 0;

    for (int i = 0; i < 40; ++i)
    {
        // 441 samples are 10 ms, so 40 blocks cover 0.4 s, well past the latest moment the tail
        // may end.
        const float out = processBlock (441);

        // 0.25 + 0.5 is exact in binary, so comparing with == is reliable. Any value other than
        // 0.75 or 0.5 fails at once.
        if (out == 0.75f)
            samplesWithTail += 441;
        else
            ASSERT_EQ (out, 0.5f) << "block " << i;
    }

    // The tail lasts 0.1 s and is checked ten times a second.
    EXPECT_GE (samplesWithTail, 4410);
    // The upper bound is the tail itself, plus a full tenth of a second until the next check, plus
    // one block of rounding: 9261 samples.
    EXPECT_LE (samplesWithTail, 4410 + 4410 + 441);
    EXPECT_EQ (activeSpilloverSlots(), 0);
    EXPECT_EQ (log.deleted.load(), 1);
}

TEST_F (SetupSlotsTest, FinishedTailIsRetiredAtTheNextCheck)
{
    install (0.25f);
    processBlock(); // the first block runs a check and starts the countdown
    install (0.5f);

    int blocks = 0;

    // The limit of 100 blocks keeps a tail that is never retired from hanging the test.
    while (activeSpilloverSlots() > 0 && blocks < 100)
    {
        processBlock();
        ++blocks;
    }

    // 4410 / 512 is 8 in integer division, so 9 blocks are allowed. That is 4608 samples, the
    // first whole number of blocks that covers a tenth of a second.
    EXPECT_LE (blocks, 4410 / 512 + 1);
}

TEST_F (SetupSlotsTest, NeverFinishingTailIsRetiredAfterTenSeconds)
{
    // Two setups get displaced here, but only the second has an endless tail, so one active slot
    // is expected just before the ten seconds are over.
    install (0.25f);
    install (0.5f, tailNeverFinishes);
    install (1.0f);

    int samples = 0;

    while (samples < (int) (9.9f * rate))
    {
        processBlock();
        samples += 512;
    }

    EXPECT_EQ (activeSpilloverSlots(), 1);

    // 10.2 s leaves room for the check that follows the ten-second limit, which can come up to a
    // tenth of a second later.
    while (samples < (int) (10.2f * rate))
    {
        processBlock();
        samples += 512;
    }

    EXPECT_EQ (activeSpilloverSlots(), 0);
    EXPECT_EQ (processBlock(), 1.0f);
}

TEST_F (SetupSlotsTest, ChangedLayoutOrRateRetiresSpilloverAtTheNextBlock)
{
    struct Case { const char* name; float blockRate; juce::Array<juce::AudioChannelSet> outputs; };
    const Case cases[] = {
        { "sample rate", 48000.0f, { juce::AudioChannelSet::stereo() } },
        { "output layout", rate, { juce::AudioChannelSet::mono() } },
    };

    for (const auto& c : cases)
    {
        // New slots for each case, so the tail from the previous one cannot affect the count.
        slots = std::make_unique<zt::PluginSetupSlots> (&owner, 4);
        install (0.25f, tailNeverFinishes);
        install (0.5f);
        // A block at the original rate and layout comes first and must keep the tail, which ties
        // its later retirement to the change alone.
        processBlock();
        ASSERT_EQ (activeSpilloverSlots(), 1) << c.name;

        processBlock (512, 0.0f, c.blockRate, c.outputs);
        EXPECT_EQ (activeSpilloverSlots(), 0) << c.name;
        // Looks at the first sample, not the last: 0.5 instead of 0.75 there means the tail was
        // dropped before any of this block was mixed.
        EXPECT_EQ (block.getSample (0, 0), 0.5f) << c.name << ": the current setup keeps playing";
    }
}

TEST_F (SetupSlotsTest, WithoutSpilloverSlotsTheDisplacedSetupIsDeletedOnTheMessageThread)
{
    slots = std::make_unique<zt::PluginSetupSlots> (&owner, 0);
    auto* first = install (1.0f);
    install (2.0f, 0.0f, &owner);

    // The displaced setup has already been deleted at this point, so its pointer is compared but
    // never followed.
    EXPECT_EQ (owner.lastDisplaced.load(), first);
    EXPECT_EQ (log.deleted.load(), 1);
    EXPECT_EQ (processBlock(), 2.0f);
}

TEST_F (SetupSlotsTest, SetupRetiredOnTheAudioThreadIsDeletedOnTheMessageThread)
{
    // The tail is 2205 samples long and the next check at most 4410 later. The 40 blocks of 256
    // give 10240, so retirement falls within the audio thread's run.
    install (0.25f, 0.05f);
    install (0.5f);

    std::thread audio ([this]
    {
        for (int i = 0; i < 40; ++i)
            processBlock (256);
    });
    // Joining first means the slots, the log and the shared buffer are no longer in use by the
    // other thread when they are examined.
    audio.join();

    EXPECT_EQ (activeSpilloverSlots(), 0);
    EXPECT_EQ (log.deleted.load(), 0) << "deletion waits for the message thread";
    EXPECT_TRUE (runMessageLoopUntil ([this] { return log.deleted.load() == 1; }));
}

TEST_F (SetupSlotsTest, SideChainRequestReachesTheEngineBeforeItsNextBlock)
{
    auto* setup = install (1.0f);
    auto layout = stereoLayout();
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    setup->setBusesLayout (layout);
    // Setting the layout can already tell the engine about side-chain channels, so later calls are
    // counted from here and not from zero.
    const int callsAfterPrepare = setup->sideChainCalls;

    setup->setRequestedSideChainChannels (2);
    processBlock (32, 0.0f, rate, { juce::AudioChannelSet::stereo() });
    EXPECT_EQ (setup->sideChainCalls, callsAfterPrepare + 1);
    EXPECT_EQ (setup->sideChainChannels, 1) << "capped by the second input bus";

    processBlock (32);
    EXPECT_EQ (setup->sideChainCalls, callsAfterPrepare + 1) << "told once per change";
}
