// The core's audio side: latency, tempo and position from the play head,
// layout and rate synchronisation, MIDI hand-over, the bypassed block, and
// a block path that never allocates, and state loads while the audio
// thread takes the host's tempo.
#include "tests/framework/core/PluginCoreTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/RunningTransport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace qs::test;

namespace
{
// Allocates at least one sample and then shrinks the buffer without reallocating, so a block of 0
// samples still has valid channel pointers. The samples are not set, which makes this suitable
// only for tests that do not look at the audio.
void runBlock (zt::PluginCore& core, int numSamples, int numChannels = 2)
{
    juce::AudioBuffer<float> buffer (numChannels, juce::jmax (1, numSamples));
    buffer.setSize (numChannels, numSamples, false, false, true);
    juce::MidiBuffer midi;
    core.processBlock (buffer, midi);
}

zt::PluginCore::Settings productSettings()
{
    return zt::PluginCore::Settings().withFollowHostPosition (false).withUndoAtGestureEnd (false).withEngineLatencyReporting (true);
}
} // namespace

TEST (PluginCoreAudio, LatencyIsReportedOnlyWhenTheEngineAnswerChanges)
{
    auto core = makePreparedCore (productSettings());
    HostListener host;
    core->addListener (&host);

    // The size of each block and the latency reported after it. The first 100-sample block raises
    // it from 0 to 32; the repeats and the final 512 leave it there, so the host gets a single
    // report for five blocks.
    const std::vector<std::pair<int, int>> blocks { { 512, 0 }, { 512, 0 }, { 100, 32 }, { 100, 32 }, { 512, 32 } };

    for (const auto& [size, expected] : blocks)
    {
        runBlock (*core, size);
        EXPECT_EQ (core->getLatencySamples(), expected) << "block of " << size;
    }

    EXPECT_EQ (host.latencyReports, 1);
    EXPECT_EQ (host.lastLatency, 32);
    core->removeListener (&host);
}

TEST (PluginCoreAudio, LatencyIsNotReportedWhenReportingIsOff)
{
    auto core = makePreparedCore();
    runBlock (*core, 100);
    EXPECT_EQ (core->getLatencySamples(), 0);
}

TEST (PluginCoreAudio, PrepareToPlayReportsTheEngineLatencyForTheBlockSize)
{
    auto core = makePreparedCore (productSettings());
    // The block size of 100 alone settles the latency here, before any block is processed.
    core->prepareToPlay (44100.0, 100);
    EXPECT_EQ (core->getLatencySamples(), 32);
}

TEST (PluginCoreAudio, HostTempoReachesTheEngineAndTheListeners)
{
    auto core = makePreparedCore (productSettings());
    auto* setup = core->getTestSetup();
    RecordingListener listener;
    core->addListener (&listener);
    FakePlayHead playHead;
    // Preparing the core may already have sent a tempo, so the test counts from here.
    const int bpmCallsAtStart = setup->engineBpmCalls;

    // No play head, then a play head without a position: nothing changes.
    runBlock (*core, 64);
    core->setPlayHead (&playHead);
    playHead.hasPosition = false;
    runBlock (*core, 64);
    EXPECT_EQ (setup->engineBpmCalls, bpmCallsAtStart);

    // A position without tempo means 120, the initial value: no call, no notification.
    playHead.hasPosition = true;
    runBlock (*core, 64);
    EXPECT_EQ (setup->engineBpmCalls, bpmCallsAtStart);
    EXPECT_EQ (listener.count ("bpm"), 0);

    playHead.position.setBpm (140.0);
    // Two blocks with the same tempo: only the first one differs from the stored 120, so the
    // engine and the listeners hear of it once.
    runBlock (*core, 64);
    runBlock (*core, 64);
    EXPECT_FLOAT_EQ (core->getHostBpm(), 140.0f);
    EXPECT_EQ (setup->engineBpmCalls, bpmCallsAtStart + 1);
    EXPECT_FLOAT_EQ (setup->engineBpm, 140.0f);
    EXPECT_EQ (listener.count ("bpm"), 1);

    // The tempo leaves the position: back to 120.
    playHead.position.setBpm (juce::nullopt);
    runBlock (*core, 64);
    EXPECT_FLOAT_EQ (core->getHostBpm(), 120.0f);
    EXPECT_FLOAT_EQ (setup->engineBpm, 120.0f);
    EXPECT_EQ (listener.count ("bpm"), 2);

    // The play head is destroyed before the core, so it is detached first.
    core->setPlayHead (nullptr);
    core->removeListener (&listener);
}

TEST (PluginCoreAudio, WithTheCoreTempoAsSourceTheHostTempoIsOnlyStoredAndNotified)
{
    auto core = makePreparedCore (productSettings());
    auto* setup = core->getTestSetup();

    // Source and tempo are set through the state: save one, edit its attributes and load it again.
    auto state = core->createStateXml (zt::PluginCore::hostStateMode);
    state->setAttribute ("bpm_source", 1);
    state->setAttribute ("core_bpm", 90.0);
    ASSERT_EQ (core->loadStateXml (*state, zt::PluginCore::hostStateMode), juce::String());
    ASSERT_EQ (core->getBpmSource(), 1);

    RecordingListener listener;
    core->addListener (&listener);
    FakePlayHead playHead;
    playHead.position.setBpm (100.0);
    core->setPlayHead (&playHead);
    // Taken after the load, which may itself call the engine; only the effect of the block is
    // counted.
    const int bpmCalls = setup->engineBpmCalls;

    runBlock (*core, 64);

    EXPECT_FLOAT_EQ (core->getHostBpm(), 100.0f);
    EXPECT_EQ (setup->engineBpmCalls, bpmCalls);
    EXPECT_EQ (listener.count ("bpm"), 1);

    core->setPlayHead (nullptr);
    core->removeListener (&listener);
}

TEST (PluginCoreAudio, HostPositionFollowsOnlyWhilePlaying)
{
    auto core = makePreparedCore(); // follows the host position
    auto* setup = core->getTestSetup();
    FakePlayHead playHead;
    core->setPlayHead (&playHead);

    // The position info starts as neither playing nor recording, so this position is ignored.
    playHead.position.setPpqPosition (8.0);
    runBlock (*core, 64);
    EXPECT_EQ (setup->positionCalls, 0);

    playHead.position.setIsPlaying (true);
    runBlock (*core, 64);
    // Host positions count quarter notes and the core keeps a quarter of that number: 8 / 4 = 2.
    EXPECT_DOUBLE_EQ (core->getHostPosition(), 2.0);
    EXPECT_DOUBLE_EQ (setup->enginePosition, 2.0);
    EXPECT_EQ (setup->positionCalls, 1);

    runBlock (*core, 64); // unchanged: no call
    EXPECT_EQ (setup->positionCalls, 1);

    playHead.position.setIsPlaying (false);
    playHead.position.setPpqPosition (12.0);
    runBlock (*core, 64);
    // Stopped again, so 12 is not taken; it would have given 3.
    EXPECT_DOUBLE_EQ (core->getHostPosition(), 2.0);

    // Recording counts as running even without the playing flag. The missing position is then read
    // as 0, so the stored 2 is replaced.
    playHead.position.setIsRecording (true);
    playHead.position.setPpqPosition (juce::nullopt);
    runBlock (*core, 64);
    EXPECT_DOUBLE_EQ (core->getHostPosition(), 0.0);

    core->setPlayHead (nullptr);
}

TEST (PluginCoreAudio, ProductSettingsDoNotFollowThePosition)
{
    auto core = makePreparedCore (productSettings());
    FakePlayHead playHead;
    playHead.position.setIsPlaying (true);
    playHead.position.setPpqPosition (8.0);
    core->setPlayHead (&playHead);

    // With following switched off, the same position of 8 that moved the core to 2 above leaves it
    // at 0.
    runBlock (*core, 64);

    EXPECT_EQ (core->getTestSetup()->positionCalls, 0);
    EXPECT_DOUBLE_EQ (core->getHostPosition(), 0.0);
    core->setPlayHead (nullptr);
}

TEST (PluginCoreAudio, LayoutAndRateChangesReachTheSetupAndTheListeners)
{
    TestCore core;
    core.setInitialised();
    RecordingListener listener;
    core.addListener (&listener);
    auto* setup = core.getTestSetup();

    // The host sets the input and the output bus one after the other: each is a change.
    core.setPlayConfigDetails (2, 2, 48000.0, 256);
    core.prepareToPlay (48000.0, 256);

    // How many notifications the bus changes cause is left open, so the count becomes the baseline
    // for the checks that follow. The rate, in contrast, has to be announced exactly once.
    const int layoutChanges = listener.count ("buses");
    EXPECT_GE (layoutChanges, 1);
    EXPECT_EQ (listener.count ("rate"), 1);
    EXPECT_FLOAT_EQ (core.getCachedSampleRate(), 48000.0f);
    EXPECT_FLOAT_EQ (setup->getSampleRate(), 48000.0f);
    EXPECT_FLOAT_EQ (setup->preparedRate, 48000.0f);
    EXPECT_EQ (setup->preparedInputs, 2);

    // The same configuration again changes nothing.
    const int prepares = setup->prepareCalls;
    // Neither call brings a new layout or rate, so the engine is not prepared again and no
    // listener is called.
    core.prepareToPlay (48000.0, 256);
    core.processorLayoutsChanged();
    EXPECT_EQ (setup->prepareCalls, prepares);
    EXPECT_EQ (listener.count ("buses"), layoutChanges);
    EXPECT_EQ (listener.count ("rate"), 1);

    core.setPlayConfigDetails (1, 1, 48000.0, 256);
    EXPECT_GT (listener.count ("buses"), layoutChanges);
    EXPECT_EQ (setup->preparedInputs, 1);
    EXPECT_EQ (setup->preparedOutputs, 1);

    core.removeListener (&listener);
}

TEST (PluginCoreAudio, BlocksRunTheSetupAndZeroSampleBlocksDoNot)
{
    auto core = makePreparedCore (productSettings());
    auto* setup = core->getTestSetup();

    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    buffer.setSample (0, 10, 1.0f);
    juce::MidiBuffer midi;
    core->processBlock (buffer, midi);

    EXPECT_EQ (setup->processCalls, 1);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 10), 0.5f); // the test engine applies its gain of 0.5

    // The counter stays at 1: a block without samples does not reach the engine.
    runBlock (*core, 0);
    EXPECT_EQ (setup->processCalls, 1);
}

TEST (PluginCoreAudio, MidiIsSwappedOutAndDeliveredOnTheMessageThread)
{
    auto core = makePreparedCore();
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 3);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 9);

    // Runs on a thread of its own so that the events have to cross to the message thread.
    std::thread audio ([&] { core->processBlock (buffer, midi); });
    audio.join();

    // The host's buffer comes back empty, so the incoming events are not passed on as output.
    EXPECT_TRUE (midi.isEmpty());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return core->midiReceived.size() == 2; }));
    EXPECT_TRUE (core->midiReceived[0].isNoteOn());
    // The sample offset within the block, here 3, travels as the message's time stamp.
    EXPECT_EQ (core->midiReceived[0].getTimeStamp(), 3.0);
    EXPECT_TRUE (core->midiReceived[1].isController());
}

TEST (PluginCoreAudio, BypassedBlockCopiesChannelZeroToTheOutputsWithoutInput)
{
    auto core = makePreparedCore();
    // One input and two outputs: the second output has no input to pass through, so it gets a copy
    // of channel 0. The ramp makes each sample distinct.
    core->setPlayConfigDetails (1, 2, 44100.0, 512);

    juce::AudioBuffer<float> buffer (2, 16);
    buffer.clear();

    for (int i = 0; i < 16; ++i)
        buffer.setSample (0, i, (float) i);

    juce::MidiBuffer midi;
    core->processBlockBypassed (buffer, midi);

    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (buffer.getSample (0, i), (float) i);
        EXPECT_EQ (buffer.getSample (1, i), (float) i);
    }

    // Same channel counts: the outputs stay as they are.
    core->setPlayConfigDetails (2, 2, 44100.0, 512);
    // Channel 1 is silenced first so that a copy of the 5.0 would show.
    buffer.clear (1, 0, 16);
    buffer.setSample (0, 0, 5.0f);
    core->processBlockBypassed (buffer, midi);
    EXPECT_EQ (buffer.getSample (1, 0), 0.0f);
}

TEST (PluginCoreAudio, ProcessBlockNeverAllocates)
{
    QS_REQUIRE_ALLOCATION_COUNTER();

    auto core = makePreparedCore (productSettings());
    FakePlayHead playHead;
    playHead.position.setIsPlaying (true);
    core->setPlayHead (&playHead);

    std::atomic<long> allocations { 0 };
    std::atomic<int> blocks { 0 };

    // On its own thread, as the device callback would run it.
    std::thread audio ([&] {
        // The largest size is allocated up front, so shrinking and growing the buffer between
        // blocks stays within that memory.
        juce::AudioBuffer<float> buffer (2, 4096);
        juce::MidiBuffer midi;
        midi.ensureSize (1024);
        const std::vector<int> sizes { 512, 100, 0, 1, 32, 4096, 333, 512 };

        for (int round = 0; round < 3; ++round)
        {
            for (const int size : sizes)
            {
                buffer.setSize (2, size, false, false, true);
                // Each block carries two events, the one without samples included, so the 24
                // blocks have to deliver 48 in the end. For a size of 0 the jmax below keeps the
                // offset at 0 instead of -1.
                midi.addEvent (juce::MidiMessage::noteOn (1, 60 + round, 0.5f), 0);
                midi.addEvent (juce::MidiMessage::noteOff (1, 60 + round), juce::jmax (0, size - 1));
                // The last term gives neighbouring blocks different tempos: in the first round 512
                // gives 101, 100 gives 102 and 0 gives 100. That way the path for a changed tempo
                // is taken repeatedly instead of once.
                playHead.position.setBpm (100.0 + round * 10.0 + size % 7);
                playHead.position.setPpqPosition (round + size / 1000.0);

                {
                    // The inner scope limits the count to processBlock; resizing the buffer and
                    // filling the MIDI outside it may allocate.
                    AllocationCounter counter;
                    core->processBlock (buffer, midi);
                    allocations += counter.count();
                }

                midi.clear();
                ++blocks;
            }
        }
    });

    audio.join();

    // Three rounds of eight sizes; without this check an audio loop that ran no blocks would also
    // report zero allocations.
    EXPECT_EQ (blocks.load(), 24);
    EXPECT_EQ (allocations.load(), 0);

    // The MIDI of the blocks with events arrives on the message thread.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return core->midiReceived.size() == 48; }));
    core->setPlayHead (nullptr);
}

// The product loads states on the message thread without the callback lock,
// while the audio thread takes the host's tempo and position in every block:
// what the two share must be handed over safely (the thread sanitizer sees it).
TEST (PluginCoreAudio, StateLoadsWhileAudioRunsWithATempo)
{
    struct Case
    {
        const char* what;
        bool intoCurrentSetup;
    };

    const Case cases[] = { { "into the current setup", true }, { "into a new setup", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto core = makePreparedCore(); // follows the host position
        core->setLoadStateIntoCurrentSetup (c.intoCurrentSetup);
        // With the lock off, a load does not hold up the audio thread, so the two really overlap.
        core->setLockCallbackWhileLoading (false);
        RunningTransport transport;
        core->setPlayHead (&transport);

        // The test setup's gain is a plain value the engine reads: the
        // documents leave it alone, so only the core's own fields are shared.
        auto state = core->createStateXml (zt::PluginCore::hostStateMode);
        state->removeAttribute ("gain");

        std::atomic<bool> stop { false };
        std::atomic<int> blocks { 0 };

        std::thread audio ([&] {
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;

            // At least 50 blocks run even if the loads finish first, so the final count also holds
            // on a slow machine.
            while (! stop.load() || blocks.load() < 50)
            {
                // As the processor player runs it.
                const juce::ScopedLock sl (core->getCallbackLock());
                core->processBlock (buffer, midi);
                ++blocks;
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        });

        const std::pair<int, double> tempoSettings[] = { { 0, 120.0 }, { 1, 90.0 }, { 2, 140.0 }, { 1, 75.5 }, { 0, 60.0 } };

        for (int round = 0; round < 40; ++round)
        {
            const auto [source, coreBpm] = tempoSettings[(size_t) round % std::size (tempoSettings)];
            state->setAttribute ("bpm_source", source);
            state->setAttribute ("core_bpm", coreBpm);
            // Every third round loads as an undo step, the others as host states. Five tempo
            // settings against a cycle of three mean that each setting meets both modes within the
            // 40 rounds: round 2 takes { 2, 140 } as undo, round 7 takes it as a host state.
            const auto mode = round % 3 == 2 ? zt::PluginCore::undoStateMode : zt::PluginCore::hostStateMode;

            ASSERT_EQ (core->loadStateXml (*state, mode), juce::String()) << "round " << round;
            EXPECT_EQ (core->getBpmSource(), source);
            EXPECT_FLOAT_EQ (core->getCoreBpm(), (float) coreBpm);

            // What an editor reads back while the audio goes on.
            const auto saved = core->createStateXml (zt::PluginCore::hostStateMode);
            EXPECT_EQ (saved->getIntAttribute ("bpm_source"), source);
            EXPECT_GE (core->getHostPosition(), 0.0);
            EXPECT_GT (core->getHostBpm(), 0.0f);

            runMessageLoopFor (2);
        }

        stop.store (true);
        audio.join();
        runMessageLoopFor (20);

        EXPECT_GE (blocks.load(), 50);
        // The audio thread has ended, so it can no longer change the tempo; the value has to be
        // one the transport really gave, not a mixture or the leftover of a load.
        EXPECT_TRUE (RunningTransport::isOneOfTheTempos (core->getHostBpm())) << core->getHostBpm();
        // Each play head call adds 0.125 to the position the core keeps, so 80 calls give 10. The
        // last block settles the result, and even a load that came after it must not have changed
        // it.
        EXPECT_DOUBLE_EQ (core->getHostPosition(), 0.125 * (double) transport.calls.load());
        core->setPlayHead (nullptr);
    }
}
