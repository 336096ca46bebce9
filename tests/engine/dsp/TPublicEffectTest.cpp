/*
 * Drives TPublicEffect with a fake inner effect that adds the number of blocks run before, so a
 * lost, repeated or reordered block shows as a wrong sample. makeWrapped moves that effect into
 * the wrapper and returns a raw pointer, valid while the wrapper lives, through which the tests
 * read what arrived. Host owns the channel memory and lends pointer arrays, and expectedOutput
 * computes what must come back. Lengths that are multiples of 32 run directly; another length
 * moves the wrapper to its queues, 32 samples late, until a reset.
 */
#include "engine/dsp/TPublicEffect.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** Output = input + the number of blocks processed before; remembers the
    last input blocks it was given.
*/
class CountingEffect : public TEffect
{
public:
    void reset() override { ++resets; }

    void prepare (int ins, int outs, float rate) override
    {
        numInputs = ins;
        numOutputs = outs;
        preparedRate = rate;
    }

    int getInfo (EffectInfo& info) override
    {
        info.latency = 0;
        return 0;
    }

    float setParameterNormalised (int, bool, float n) override { return n; }

    // Reads four input blocks and writes eight output blocks whatever counts prepare was given, so
    // the caller must supply that many. The first block has 0 added, the second 1, because calls
    // goes up after the samples are written.
    void process (ChannelBlock* outputs, const ChannelBlock* inputs) override
    {
        for (int k = 0; k < 4; ++k)
            lastInputs[k] = inputs[k];

        for (int c = 0; c < 8; ++c)
            for (int i = 0; i < blockSize; ++i)
                outputs[c].samples[i] = inputs[c % 2].samples[i] + static_cast<float> (calls);

        ++calls;
    }

    int calls = 0;
    int resets = 0;
    float preparedRate = 0.0f;
    ChannelBlock lastInputs[4] {};
};

struct Host
{
    // Output starts at -7, which marks samples that were not written. The input pattern repeats
    // only after 101 samples and differs between channels, so a shift of 32 or a channel swap
    // changes the values: sample 1 of channel 0 is 37 * 0.01 - 0.5 = -0.13, sample 0 of channel 1
    // is -0.39.
    explicit Host (int channels, int length)
        : in (static_cast<size_t> (channels), std::vector<float> (static_cast<size_t> (length))),
          out (static_cast<size_t> (channels), std::vector<float> (static_cast<size_t> (length), -7.0f))
    {
        for (size_t c = 0; c < in.size(); ++c)
        {
            for (size_t i = 0; i < in[c].size(); ++i)
                in[c][i] = static_cast<float> ((i * 37 + c * 11) % 101) * 0.01f - 0.5f;
            inPtrs.push_back (in[c].data());
            outPtrs.push_back (out[c].data());
        }
    }

    // Rewrites and returns the one shared pointer array, so a later call moves the pointers an
    // earlier one gave. The offset is not checked; offset plus block length must stay within the
    // channel.
    float** inputs (int offset)
    {
        for (size_t c = 0; c < in.size(); ++c)
            inPtrs[c] = in[c].data() + offset;
        return inPtrs.data();
    }

    float** outputs (int offset)
    {
        for (size_t c = 0; c < out.size(); ++c)
            outPtrs[c] = out[c].data() + offset;
        return outPtrs.data();
    }

    std::vector<std::vector<float>> in, out;
    std::vector<float*> inPtrs, outPtrs;
};

/** What a counting effect behind the wrapper delivers at host sample i of
    channel c when the wrapper delays by delay samples.
*/
float expectedOutput (const Host& host, int c, int i, int delay)
{
    // The delay consists of zeros that pass through the effect as its first block, so noise
    // position and block number follow i and only the input is shifted. With delay 32, sample 40
    // is input 8 plus noise 8 plus 1.
    const int stream = i - delay;   // position in the input, negative in the leading zeros
    const float input = stream >= 0 ? host.in[static_cast<size_t> (c)][static_cast<size_t> (stream)] : 0.0f;
    // Adds the noise first and the block count second, as the samples meet them: float rounding
    // depends on the order, and the tests compare for exact equality.
    return (input + getAntiDenormalNoise().samples[i % blockSize]) + static_cast<float> (i / blockSize);
}

CountingEffect* makeWrapped (std::unique_ptr<TPublicEffect>& wrapper)
{
    auto owned = std::make_unique<CountingEffect>();
    auto* effect = owned.get();
    wrapper = std::make_unique<TPublicEffect> (std::move (owned));
    wrapper->prepare (2, 2, 48000.0f);
    return effect;
}
} // namespace

TEST (TPublicEffectTest, BlocksOf512RunDirectlyWithoutDelay)
{
    std::unique_ptr<TPublicEffect> wrapper;
    auto* effect = makeWrapped (wrapper);
    EXPECT_EQ (effect->preparedRate, 48000.0f);
    Host host (2, 2048);

    for (int p = 0; p < 2048; p += 512)
        wrapper->process (host.outputs (p), host.inputs (p), 512);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 2048; ++i)
            ASSERT_EQ (host.out[static_cast<size_t> (c)][static_cast<size_t> (i)], expectedOutput (host, c, i, 0)) << c << " " << i;

    EXPECT_EQ (effect->calls, 64);
    EXPECT_TRUE (wrapper->isDirectMode());
    EXPECT_EQ (wrapper->getLatency (512), 0);
    // getLatency answers for a length that has not been played: 100 is no multiple of 32 and would
    // bring the queues in.
    EXPECT_EQ (wrapper->getLatency (100), 32);
    EXPECT_EQ (wrapper->getLatency (-5), 0);
}

TEST (TPublicEffectTest, OddBlocksGoThroughTheQueuesWith32SamplesOfDelay)
{
    std::unique_ptr<TPublicEffect> wrapper;
    auto* effect = makeWrapped (wrapper);
    Host host (2, 4096);

    // The 32 leading zeros and 100 samples make 132: four blocks run, 4 samples wait at the input,
    // and of the 128 made 100 go out and 28 stay.
    wrapper->process (host.outputs (0), host.inputs (0), 100);
    EXPECT_EQ (wrapper->getOutputPending(), 28);
    EXPECT_EQ (wrapper->getInputFill(), 4);
    EXPECT_EQ (effect->calls, 4);
    EXPECT_EQ (wrapper->getLatency (512), 32) << "queue path stays until reset";

    wrapper->process (host.outputs (100), host.inputs (100), 20);
    EXPECT_EQ (effect->calls, 4) << "20 samples come from the 28 pending ones";
    EXPECT_EQ (wrapper->getOutputPending(), 8);

    // Then a mix of sizes, multiples of 32 included: they stay on the queues.
    int position = 120;
    for (int size : { 512, 1, 31, 32, 33, 7, 256 })
    {
        wrapper->process (host.outputs (position), host.inputs (position), size);
        position += size;
        // Each sample taken in goes with one handed out, so the two fills keep adding up to the 32
        // of delay; after the first two calls it is 24 waiting and 8 pending.
        EXPECT_EQ (wrapper->getInputFill(), 32 - wrapper->getOutputPending());
    }

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < position; ++i)
            ASSERT_EQ (host.out[static_cast<size_t> (c)][static_cast<size_t> (i)], expectedOutput (host, c, i, 32)) << c << " " << i;

    wrapper->reset();
    EXPECT_EQ (effect->resets, 1);
    EXPECT_TRUE (wrapper->isDirectMode());
    EXPECT_EQ (wrapper->getLatency (512), 0);
}

TEST (TPublicEffectTest, LongBlocksAreSplitKeepingDelayAndOrder)
{
    // Not one of these is a multiple of 32 (24545 is 767 * 32 + 1), so they all run on the queues.
    for (int length : { 24545, 30001, 60001 })
    {
        std::unique_ptr<TPublicEffect> wrapper;
        auto* effect = makeWrapped (wrapper);
        Host host (2, length);

        wrapper->process (host.outputs (0), host.inputs (0), length);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < length; ++i)
                ASSERT_EQ (host.out[static_cast<size_t> (c)][static_cast<size_t> (i)], expectedOutput (host, c, i, 32))
                    << length << " " << c << " " << i;

        EXPECT_EQ (wrapper->getInputFill(), 32 - wrapper->getOutputPending());
        // Rounds up: 24545 samples need 768 blocks, the leading zeros being the first of them.
        EXPECT_EQ (effect->calls, (length + 31) / 32);
    }

    // A long multiple of 32 stays on the direct path.
    std::unique_ptr<TPublicEffect> wrapper;
    makeWrapped (wrapper);
    Host host (2, 32 * 1000);
    wrapper->process (host.outputs (0), host.inputs (0), 32 * 1000);
    EXPECT_TRUE (wrapper->isDirectMode());
    for (int i = 0; i < 32 * 1000; ++i)
        ASSERT_EQ (host.out[1][static_cast<size_t> (i)], expectedOutput (host, 1, i, 0)) << i;
}

TEST (TPublicEffectTest, NoInputsGiveSilenceAndNoOutputsTouchNothing)
{
    std::unique_ptr<TPublicEffect> wrapper;
    auto* effect = makeWrapped (wrapper);
    Host host (2, 64);

    // Without inputs the outputs are cleared and the effect is not run; the -7 fill of Host shows
    // that the zeros were written.
    wrapper->prepare (0, 2, 44100.0f);
    wrapper->process (host.outputs (0), host.inputs (0), 64);
    for (const auto& channel : host.out)
        for (float x : channel)
            ASSERT_EQ (x, 0.0f);

    wrapper->prepare (2, 0, 44100.0f);
    for (auto& channel : host.out)
        std::fill (channel.begin(), channel.end(), -7.0f);
    wrapper->process (host.outputs (0), host.inputs (0), 64);
    for (const auto& channel : host.out)
        for (float x : channel)
            ASSERT_EQ (x, -7.0f);

    EXPECT_EQ (effect->calls, 0);

    // Zero samples with usable channels neither run a block nor switch to the queues.
    wrapper->prepare (2, 2, 44100.0f);
    wrapper->process (host.outputs (0), host.inputs (0), 0);
    EXPECT_EQ (effect->calls, 0);
    EXPECT_TRUE (wrapper->isDirectMode());
}

TEST (TPublicEffectTest, OnlyMainInputsGetTheNoiseBlock)
{
    std::unique_ptr<TPublicEffect> wrapper;
    auto* effect = makeWrapped (wrapper);
    Host host (4, 32);
    // With silent inputs the effect sees just what the wrapper adds: the noise on main input 0,
    // nothing on side inputs 2 and 3.
    std::fill (host.in[0].begin(), host.in[0].end(), 0.0f);
    std::fill (host.in[2].begin(), host.in[2].end(), 0.0f);
    std::fill (host.in[3].begin(), host.in[3].end(), 0.0f);
    wrapper->numSideInputs = 2;

    wrapper->process (host.outputs (0), host.inputs (0), 32);

    for (int i = 0; i < blockSize; ++i)
    {
        EXPECT_EQ (effect->lastInputs[0].samples[i], getAntiDenormalNoise().samples[i]);
        EXPECT_EQ (effect->lastInputs[2].samples[i], 0.0f);
        EXPECT_EQ (effect->lastInputs[3].samples[i], 0.0f);
    }
}

TEST (TPublicEffectTest, ChannelCountsAreClampedToTheFixedStorage)
{
    std::unique_ptr<TPublicEffect> wrapper;
    auto* effect = makeWrapped (wrapper);
    wrapper->prepare (6, 12, 44100.0f);
    EXPECT_EQ (wrapper->getNumInputs(), 2);
    EXPECT_EQ (wrapper->getNumOutputs(), 8);
    EXPECT_EQ (effect->getNumInputs(), 2);
    EXPECT_EQ (effect->getNumOutputs(), 8);

    // Side inputs beyond two are not read; one side input after one main input
    // is input channel 1.
    Host host (8, 100);
    wrapper->numSideInputs = 9;
    wrapper->process (host.outputs (0), host.inputs (0), 100);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ (host.out[static_cast<size_t> (c)][40], expectedOutput (host, c % 2, 40, 32)) << c;

    std::unique_ptr<TPublicEffect> mono;
    auto* monoEffect = makeWrapped (mono);
    mono->prepare (1, 1, 44100.0f);
    mono->numSideInputs = 1;
    // With one output the mono input is not mirrored, so host channel 1 arrives as effect input 1;
    // being silent, it would show added noise.
    std::fill (host.in[1].begin(), host.in[1].end(), 0.0f);
    mono->process (host.outputs (0), host.inputs (0), 64);
    for (int i = 0; i < blockSize; ++i)
        EXPECT_EQ (monoEffect->lastInputs[1].samples[i], 0.0f) << "the side input is raw";
}

TEST (TPublicEffectTest, MonoInputFeedsBothMainInputsWhenTwoOutputsAreMade)
{
    // The effect makes output 1 from input block 1: after a stereo run that
    // block must not keep the old right channel.
    const struct
    {
        // effectInputs is what the inner effect is told: a single input counts as two once there
        // are two or more outputs, while the wrapper still reports one.
        int inputs, outputs, effectInputs;
    } cases[] { { 1, 2, 2 }, { 1, 8, 2 }, { 1, 1, 1 }, { 2, 1, 2 }, { 2, 2, 2 }, { 0, 2, 0 } };

    for (const auto& c : cases)
    {
        std::unique_ptr<TPublicEffect> wrapper;
        auto* effect = makeWrapped (wrapper);
        Host stereo (2, 64);
        wrapper->process (stereo.outputs (0), stereo.inputs (0), 64);

        wrapper->prepare (c.inputs, c.outputs, 44100.0f);
        EXPECT_EQ (wrapper->getNumInputs(), c.inputs);
        EXPECT_EQ (effect->getNumInputs(), c.effectInputs) << c.inputs << " in, " << c.outputs << " out";

        if (c.inputs != 1 || c.outputs < 2)
            continue;

        Host mono (8, 96);
        mono.in[1].assign (mono.in[1].size(), 0.75f); // a channel the host does not give
        wrapper->numSideInputs = 1;
        wrapper->process (mono.outputs (0), mono.inputs (0), 96);

        for (int i = 0; i < blockSize; ++i)
        {
            // 96 samples are three blocks and lastInputs holds the third, which starts at sample
            // 64.
            const float expected = mono.in[0][(size_t) (64 + i)] + getAntiDenormalNoise().samples[i];
            ASSERT_EQ (effect->lastInputs[0].samples[i], expected) << i;
            ASSERT_EQ (effect->lastInputs[1].samples[i], expected) << "the mono input, mirrored, at " << i;
            // Mirroring takes up block 1, so host channel 1 moves to block 2.
            ASSERT_EQ (effect->lastInputs[2].samples[i], 0.75f) << "the side input follows the host's one main input";
        }
    }
}
