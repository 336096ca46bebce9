// The message thread and the audio thread at once, as in a running host:
// parameter writes, state saves and loads and an open editor on the message
// thread while another thread plays with the host's tempo. Clean here and in the thread-sanitizer
// build.
#include "framework/core/PluginCore.h"
#include "tests/conformance/ConformanceHost.h"
#include "tests/support/RunningTransport.h"

#include <chrono>

namespace
{
using namespace qs::test;

constexpr int blockSize = 512;
const std::vector<int> playedBlockSizes { 1, 31, 32, 33, 64, 100, 512 };

/** Plays on a thread of its own until stopped, paced like a device callback. */
class AudioThread
{
public:
    AudioThread (HostSession& sessionToPlay, bool automateFromAudioThread)
        : session (sessionToPlay)
    {
        session.setAutomation (automateFromAudioThread);
        thread = std::thread ([this]
        {
            for (size_t block = 0; ! stopRequested.load(); ++block)
            {
                session.processHostBlock (playedBlockSizes[block % playedBlockSizes.size()]);
                blocksPlayed.store ((long) block + 1);
                std::this_thread::sleep_for (std::chrono::microseconds (300));
            }
        });
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        stopRequested.store (true);

        if (thread.joinable())
            thread.join();
    }

    long getBlocksPlayed() const noexcept { return blocksPlayed.load(); }

private:
    HostSession& session;
    std::atomic<bool> stopRequested { false };
    std::atomic<long> blocksPlayed { 0 };
    std::thread thread;
};

/** Runs the step on the message thread, with the message loop in between, for about the given time. */
template <typename Step>
void keepDoingFor (int milliseconds, Step&& step)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
    {
        step();
        runMessageLoopFor (1);
    }
}

class Concurrency : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = createHostProcessor();
        ASSERT_NE (processor, nullptr);
        ASSERT_EQ (processor->getParameters().size(), hostParameterIds().size()) << "the product did not start";
        ASSERT_TRUE (prepareHost (*processor, makeLayout (2, 2), 48000.0, blockSize));
    }

    ProductInstallation installation;
    std::unique_ptr<juce::AudioProcessor> processor;
};

TEST_F (Concurrency, ParameterWritesAndStateLoadsOnTheMessageThreadWhileAnotherThreadPlays)
{
    const auto parameters = findHostParameters (*processor);
    juce::MemoryBlock savedState;
    processor->getStateInformation (savedState);

    HostSession host (*processor, 2, 2, blockSize, 3);
    juce::Random random (4);
    int step = 0;

    // The host's transport plays with a changing tempo, which the core takes
    // in every block while the states load.
    RunningTransport transport;
    processor->setPlayHead (&transport);

    {
        // The audio thread writes its own automation as well, as hosts do.
        AudioThread audio (host, true);

        keepDoingFor (1500, [&]
        {
            for (auto* parameter : parameters)
                parameter->setValueNotifyingHost (random.nextFloat());

            // Now and then the host saves the state and puts an older one back.
            if (++step % 20 == 0)
            {
                juce::MemoryBlock state;
                processor->getStateInformation (state);
                processor->setStateInformation (savedState.getData(), (int) savedState.getSize());
                savedState = state;
            }
        });

        audio.stop();
        EXPECT_GT (audio.getBlocksPlayed(), 0);
    }

    processor->setPlayHead (nullptr);
    auto* core = dynamic_cast<zt::PluginCore*> (processor.get());
    ASSERT_NE (core, nullptr);
    EXPECT_TRUE (RunningTransport::isOneOfTheTempos (core->getHostBpm())) << core->getHostBpm();
    EXPECT_GT (step, 0);
    expectCleanOutput (host.report, "parameters and states changing while playing");
    expectRealtimeSafe (host.report, "while playing");
}

TEST_F (Concurrency, OpenEditorChangesNothingInTheOutput)
{
    // The same noise through two processors, one of them with its editor
    // open and painted on the message thread while another thread plays.
    const int numBlocks = 400;
    std::vector<float> withoutEditor, withEditor;
    withoutEditor.reserve ((size_t) (numBlocks * blockSize));
    withEditor.reserve ((size_t) (numBlocks * blockSize));

    const auto play = [numBlocks] (HostSession& host)
    {
        for (int block = 0; block < numBlocks; ++block)
        {
            host.processHostBlock (blockSize);
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    };

    {
        HostSession host (*processor, 2, 2, blockSize, 21);
        host.setRecording (&withoutEditor);
        runOnAudioThread ([&] { play (host); });
        expectCleanOutput (host.report, "without the editor");
    }

    auto other = createHostProcessor();
    ASSERT_NE (other, nullptr);
    ASSERT_TRUE (prepareHost (*other, makeLayout (2, 2), 48000.0, blockSize));

    ASSERT_TRUE (other->hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor (other->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (other->getActiveEditor(), editor.get());
    editor->setVisible (true);

    {
        HostSession host (*other, 2, 2, blockSize, 21);
        host.setRecording (&withEditor);
        std::atomic<bool> done { false };
        std::thread audio ([&] { play (host); done.store (true); });

        while (! done.load())
        {
            if (editor->getWidth() > 0 && editor->getHeight() > 0)
                editor->createComponentSnapshot (editor->getLocalBounds());

            runMessageLoopFor (5);
        }

        audio.join();
        expectCleanOutput (host.report, "with the editor open");
        expectRealtimeSafe (host.report, "while playing");
    }

    editor.reset();
    EXPECT_EQ (other->getActiveEditor(), nullptr);

    ASSERT_EQ (withEditor.size(), withoutEditor.size());
    EXPECT_TRUE (withEditor == withoutEditor) << "the output changed with the editor open";

    // Playing goes on after the editor has gone.
    HostSession after (*other, 2, 2, blockSize, 22);
    runOnAudioThread ([&] { for (int block = 0; block < 20; ++block) after.processHostBlock (blockSize); });
    expectCleanOutput (after.report, "after the editor closed");
}
} // namespace
