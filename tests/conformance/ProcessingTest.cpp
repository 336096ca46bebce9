// The processor as a host drives it: every sample rate, host block sizes
// that change from call to call, the layouts it accepts, random automation of
// every host parameter; the output stays finite, normal and bounded, and
// processBlock never allocates or locks.
#include "tests/conformance/ConformanceHost.h"

#include <algorithm>
#include <random>
#include <sstream>

namespace
{
using namespace qs::test;

const std::vector<double> sampleRates { 44100.0, 48000.0, 96000.0, 192000.0 };
const std::vector<int> hostBlockSizes { 1, 31, 32, 33, 64, 100, 512, 1024, 4096, 16385 };
const int maximumBlockSize = *std::max_element (hostBlockSizes.begin(), hostBlockSizes.end());

struct Layout
{
    int inputs, outputs;
};

std::string describe (const Layout& layout, double rate, int blockSize = 0)
{
    std::ostringstream text;
    text << layout.inputs << " in, " << layout.outputs << " out at " << rate << " Hz";

    if (blockSize > 0)
        text << ", blocks of " << blockSize;

    return text.str();
}

/** Every size of the list, twice, in an order that changes the size on every call. */
std::vector<int> varyingBlockSizes (unsigned seed)
{
    std::vector<int> sizes (hostBlockSizes);
    sizes.insert (sizes.end(), hostBlockSizes.begin(), hostBlockSizes.end());
    std::shuffle (sizes.begin(), sizes.end(), std::mt19937 (seed));
    return sizes;
}

class HostProcessing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = createHostProcessor();
        ASSERT_NE (processor, nullptr);
        ASSERT_EQ (processor->getParameters().size(), hostParameterIds().size()) << "the product did not start";
    }

    /** Mono and stereo, as far as the processor accepts them. */
    std::vector<Layout> acceptedLayouts() const
    {
        std::vector<Layout> accepted;

        for (const Layout layout : { Layout { 1, 1 }, Layout { 2, 2 } })
            if (processor->checkBusesLayoutSupported (makeLayout (layout.inputs, layout.outputs)))
                accepted.push_back (layout);

        return accepted;
    }

    ProductInstallation installation;
    std::unique_ptr<juce::AudioProcessor> processor;
};

TEST_F (HostProcessing, AcceptsMonoAndStereo)
{
    const struct
    {
        Layout layout;
        bool supported;
    } cases[] { { { 1, 1 }, true }, { { 2, 2 }, true } };

    for (const auto& c : cases)
    {
        const auto layout = makeLayout (c.layout.inputs, c.layout.outputs);
        EXPECT_EQ (processor->checkBusesLayoutSupported (layout), c.supported) << c.layout.inputs << " to " << c.layout.outputs;
        EXPECT_EQ (processor->setBusesLayout (layout), c.supported) << c.layout.inputs << " to " << c.layout.outputs;
    }
}

TEST_F (HostProcessing, BlockSizesChangeOnEveryCallAtEveryRate)
{
    // One processor per layout, prepared once per rate without a release in between.
    unsigned seed = 1;

    for (const auto& layout : acceptedLayouts())
    {
        processor = createHostProcessor();
        ASSERT_NE (processor, nullptr);

        for (const double rate : sampleRates)
        {
            ASSERT_TRUE (prepareHost (*processor, makeLayout (layout.inputs, layout.outputs), rate, maximumBlockSize));
            HostSession host (*processor, layout.inputs, layout.outputs, maximumBlockSize, seed);

            host.processEmptyBlock();

            for (const int size : varyingBlockSizes (seed++))
                host.processHostBlock (size);

            expectCleanOutput (host.report, describe (layout, rate));
            expectRealtimeSafe (host.report, describe (layout, rate));
        }
    }
}

TEST_F (HostProcessing, PreparedForEachBlockSize)
{
    for (const auto& layout : acceptedLayouts())
    {
        for (const int size : hostBlockSizes)
        {
            const double rate = 48000.0;
            ASSERT_TRUE (prepareHost (*processor, makeLayout (layout.inputs, layout.outputs), rate, size));
            HostSession host (*processor, layout.inputs, layout.outputs, size, size);

            for (int block = 0; block < 3; ++block)
                host.processHostBlock (size);

            expectCleanOutput (host.report, describe (layout, rate, size));
            expectRealtimeSafe (host.report, describe (layout, rate, size));
        }
    }
}

// Disabled until prepareToPlay makes the core's buffers as long as the
// announced maximum: today the first block beyond 16384 samples grows them
// on the audio thread (three allocations).
TEST_F (HostProcessing, OversizeBlockAnnouncedInPrepareDoesNotAllocate)
{
    QS_REQUIRE_ALLOCATION_COUNTER();

    for (const auto& layout : acceptedLayouts())
    {
        processor = createHostProcessor();
        ASSERT_NE (processor, nullptr);
        ASSERT_TRUE (prepareHost (*processor, makeLayout (layout.inputs, layout.outputs), 44100.0, maximumBlockSize));

        HostSession host (*processor, layout.inputs, layout.outputs, maximumBlockSize, 5);
        host.processHostBlock (maximumBlockSize);
        host.processHostBlock (maximumBlockSize);

        expectCleanOutput (host.report, describe (layout, 44100.0, maximumBlockSize));
        EXPECT_EQ (host.report.oversizeAllocations, 0) << describe (layout, 44100.0, maximumBlockSize);
    }
}

TEST_F (HostProcessing, RandomAutomationEvery32SamplesOnTheMessageThread)
{
    // Written here, each value reaches the engine before the next sub-block,
    // so the engine sees every parameter jump every 32 samples.
    unsigned seed = 100;

    for (const auto& layout : acceptedLayouts())
    {
        for (const double rate : sampleRates)
        {
            processor = createHostProcessor();
            ASSERT_NE (processor, nullptr);
            ASSERT_TRUE (prepareHost (*processor, makeLayout (layout.inputs, layout.outputs), rate, maximumBlockSize));

            HostSession host (*processor, layout.inputs, layout.outputs, maximumBlockSize, seed);
            host.setAutomation (true);

            for (const int size : varyingBlockSizes (seed++))
                host.processHostBlock (size);

            expectCleanOutput (host.report, describe (layout, rate) + " with automation");
            expectRealtimeSafe (host.report, describe (layout, rate) + " with automation");
        }
    }
}

TEST_F (HostProcessing, RandomAutomationEvery32SamplesFromTheAudioThread)
{
    // A host writes automation on its audio thread; the values travel to the
    // message thread, which runs meanwhile, and come back into the engine.
    unsigned seed = 200;

    for (const auto& layout : acceptedLayouts())
    {
        for (const double rate : sampleRates)
        {
            processor = createHostProcessor();
            ASSERT_NE (processor, nullptr);
            ASSERT_TRUE (prepareHost (*processor, makeLayout (layout.inputs, layout.outputs), rate, maximumBlockSize));

            HostSession host (*processor, layout.inputs, layout.outputs, maximumBlockSize, seed);
            host.setAutomation (true);
            const auto sizes = varyingBlockSizes (seed++);

            runOnAudioThread ([&]
            {
                // Paced a little so that the message thread applies values in between.
                for (int pass = 0; pass < 2; ++pass)
                {
                    for (const int size : sizes)
                    {
                        host.processHostBlock (size);
                        std::this_thread::sleep_for (std::chrono::microseconds (500));
                    }
                }
            });

            expectCleanOutput (host.report, describe (layout, rate) + " with automation from the audio thread");
            expectRealtimeSafe (host.report, describe (layout, rate) + " with automation from the audio thread");
            EXPECT_GT (host.report.audioThreadAutomationWrites, 0) << "the writes were counted on the audio thread";
        }
    }
}
} // namespace

namespace
{
TEST_F (HostProcessing, EveryCornerOfTheParametersStaysWithinTheBound)
{
    // Power on, level at +15 dB, and every combination of the other extremes,
    // held for half a second of full-scale noise so that the smoothed gains
    // and the compressors settle where they are loudest.
    const auto parameters = findHostParameters (*processor);
    ASSERT_EQ (parameters.size(), 7u);
    ASSERT_TRUE (prepareHost (*processor, makeLayout (2, 2), 48000.0, 512));

    for (int corner = 0; corner < 32; ++corner)
    {
        const float model = (corner & 1) != 0 ? 1.0f : 0.0f;
        const float dry = (corner & 2) != 0 ? 1.0f : 0.0f;
        const float wet = (corner & 4) != 0 ? 1.0f : 0.0f;
        const float vocal = (corner & 8) != 0 ? 1.0f : 0.0f;
        const float compression = (corner & 16) != 0 ? 1.0f : 0.0f;
        const float values[] { 1.0f, model, dry, wet, vocal, compression, 1.0f };

        for (size_t i = 0; i < parameters.size(); ++i)
            parameters[i]->setValueNotifyingHost (values[i]);

        HostSession host (*processor, 2, 2, 512, corner);

        for (int block = 0; block < 48; ++block)
            host.processHostBlock (512);

        std::ostringstream where;
        where << "model " << model << ", dry " << dry << ", wet " << wet << ", vocal mod " << vocal
              << ", compression " << compression << ", level +15 dB";
        expectCleanOutput (host.report, where.str());
    }
}
} // namespace

namespace
{
/** Plays blocks of 512 samples, input from the generator, and returns the
    largest distance of each output from what the expectation says. */
template <typename Input, typename Expected>
float worstDeviation (juce::AudioProcessor& processor, int numInputs, int numOutputs, int numBlocks,
                      Input&& input, Expected&& expected)
{
    const int blockSize = 512, channels = juce::jmax (numInputs, numOutputs, 1);
    juce::AudioBuffer<float> buffer (channels, blockSize), given (channels, blockSize);
    juce::MidiBuffer midi;
    float worst = 0.0f;

    for (int block = 0; block < numBlocks; ++block)
    {
        given.clear();

        for (int c = 0; c < numInputs; ++c)
            for (int i = 0; i < blockSize; ++i)
                given.setSample (c, i, input (c, block * blockSize + i));

        buffer.makeCopyOf (given, true);
        processor.processBlock (buffer, midi);

        for (int c = 0; c < numOutputs; ++c)
            for (int i = 0; i < blockSize; ++i)
                worst = juce::jmax (worst, std::abs (buffer.getSample (c, i) - expected (given, c, i)));
    }

    return worst;
}
} // namespace

TEST_F (HostProcessing, EveryLayoutGivesItsOwnInputAfterAStereoRun)
{
    // A stereo run fills every block of the engine; then each layout plays.
    // Power off passes the input through (a mono input on both sides of a
    // stereo output, nothing on outputs beyond the effect's two), and power
    // on with a silent input fades to silence: nothing left over from the
    // stereo run may come back.
    const struct
    {
        int inputs, outputs;
    } layouts[] { { 1, 1 }, { 1, 2 }, { 2, 1 }, { 2, 2 }, { 0, 2 }, { 1, 4 }, { 4, 4 } };

    juce::Random random (7);
    const auto noise = [&random] (int, int) { return random.nextFloat() * 2.0f - 1.0f; };
    const auto silence = [] (int, int) { return 0.0f; };

    for (const auto& layout : layouts)
    {
        const auto where = std::to_string (layout.inputs) + " in, " + std::to_string (layout.outputs) + " out";
        processor = createHostProcessor();
        ASSERT_NE (processor, nullptr);
        auto* power = findHostParameters (*processor).front();

        ASSERT_TRUE (prepareHost (*processor, makeLayout (2, 2), 48000.0, 512));
        worstDeviation (*processor, 2, 2, 20, noise, [] (auto&, int, int) { return 0.0f; });

        ASSERT_TRUE (prepareHost (*processor, makeLayout (layout.inputs, layout.outputs), 48000.0, 512)) << where;
        ASSERT_TRUE (processor->checkBusesLayoutSupported (makeLayout (layout.inputs, layout.outputs))) << where;

        power->setValueNotifyingHost (0.0f);
        const auto passedThrough = [&layout] (const juce::AudioBuffer<float>& given, int c, int i)
        {
            if (c >= 2 || layout.inputs == 0)
                return 0.0f;

            return given.getSample (juce::jmin (c, layout.inputs - 1), i);
        };
        EXPECT_LT (worstDeviation (*processor, layout.inputs, layout.outputs, 20, noise, passedThrough), 1.0e-6f)
            << where << ", power off";

        power->setValueNotifyingHost (1.0f);
        worstDeviation (*processor, layout.inputs, layout.outputs, 100, silence, [] (auto&, int, int) { return 0.0f; });
        EXPECT_LT (worstDeviation (*processor, layout.inputs, layout.outputs, 20, silence, [] (auto&, int, int) { return 0.0f; }),
                   1.0e-4f)
            << where << ", power on, silent input";
    }
}
