/*
 * Checks two demands of realtime audio on the wrapped effect: processing must not allocate memory,
 * and a loud burst followed by long silence must leave neither non-finite nor subnormal numbers.
 * Both tests play sines from buffers allocated up front and repeat their work for each of the two
 * models. The first counts allocations over many call sizes and power changes, while the second
 * looks at the outputs and then at the state inside both models.
 */
#include "engine/dsp/QorSorvalen.h"
#include "engine/dsp/TPublicEffect.h"
#include "tests/engine/dsp/TestHelpers.h"
#include "tests/support/AllocationCounter.h"

#include <cmath>
#include <vector>

namespace
{
constexpr int maxBlock = 20000;

// The pointer arrays refer to the vectors of this same object. Copying the struct or resizing a
// vector would leave them pointing at the wrong memory.
struct StereoBuffers
{
    StereoBuffers()
    {
        for (int c = 0; c < 2; ++c)
        {
            in[c].assign (maxBlock, 0.0f);
            out[c].assign (maxBlock, 0.0f);
            inPtrs[c] = in[c].data();
            outPtrs[c] = out[c].data();
        }
    }

    // The second channel gets twice the frequency of the first, and a level of 0 gives silence.
    // Only the inputs are rewritten.
    void fill (float level, int phase)
    {
        for (int c = 0; c < 2; ++c)
            for (size_t i = 0; i < in[c].size(); ++i)
                in[c][i] = level * std::sin (0.013f * static_cast<float> (i + static_cast<size_t> (phase)) * static_cast<float> (c + 1));
    }

    std::vector<float> in[2], out[2];
    float* inPtrs[2];
    float* outPtrs[2];
};
} // namespace

TEST (Realtime, ProcessingNeverAllocates)
{
    QS_REQUIRE_ALLOCATION_COUNTER();

    TPublicEffect engine (createQorSorvalen());
    engine.prepare (2, 2, 44100.0f);
    engine.reset();
    StereoBuffers buffers;
    buffers.fill (0.7f, 0);
    // Sizes 1, 31, 33 and 100 are not multiples of 32, while the others are, up to 20000 = 625 *
    // 32. The largest equals maxBlock, so a bigger entry here would overrun the buffers.
    const int sizes[] = { 1, 31, 32, 33, 100, 512, 4096, 16384, 20000 };

    // Counting starts only now, because building the engine and filling the vectors do allocate.
    qs::test::AllocationCounter counter;

    for (int model : { 0, 1 })
        for (int power : { 1, 0, 1 })
        {
            // Changing the model, power and level happens while counting, so these calls must be
            // free of allocations as well.
            engine.setParameter (QorSorvalen::modelIndex, false, static_cast<float> (model));
            engine.setActive (power);
            engine.setParameter (QorSorvalen::levelIndex, false, -3.0f);

            for (int size : sizes)
                for (int repeat = 0; repeat < 3; ++repeat)
                    engine.process (buffers.outPtrs, buffers.inPtrs, size);

            engine.reset();   // back to the direct path for the next round
            (void) engine.getMeterDb (0);
            (void) engine.getLatency (100);
        }

    EXPECT_EQ (counter.count(), 0);
}

TEST (Realtime, LoudBurstThenSilenceStaysFiniteWithoutSubnormals)
{
    for (int model : { 0, 1 })
    {
        // A new engine for each model keeps the first model's burst out of the second model's run.
        TPublicEffect engine (createQorSorvalen());
        engine.prepare (2, 2, 44100.0f);
        engine.reset();
        engine.setParameter (QorSorvalen::modelIndex, false, static_cast<float> (model));
        engine.setParameter (QorSorvalen::compressionIndex, false, 100.0f);
        engine.setParameter (QorSorvalen::wetIndex, false, 100.0f);
        auto* effect = static_cast<QorSorvalen*> (engine.getEffect());
        StereoBuffers buffers;

        buffers.fill (30.0f, 0);
        // Twenty calls of 4410 samples make 2 seconds at 44100 Hz, each replaying the start of the
        // buffer. The 300 silent calls below make 30 seconds, long enough for decaying values to
        // become very small.
        for (int block = 0; block < 20; ++block)
            engine.process (buffers.outPtrs, buffers.inPtrs, 4410);

        buffers.fill (0.0f, 0);
        int subnormals = 0;
        for (int second = 0; second < 30; ++second)
            for (int block = 0; block < 10; ++block)
            {
                engine.process (buffers.outPtrs, buffers.inPtrs, 4410);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < 4410; ++i)
                    {
                        const float y = buffers.out[c][static_cast<size_t> (i)];
                        ASSERT_TRUE (std::isfinite (y)) << model;
                        // Subnormals are counted and judged once at the end, giving one failure
                        // instead of one per sample, whereas a non-finite sample ends the test at
                        // once.
                        subnormals += qs::test::isSubnormal (y) ? 1 : 0;
                    }
            }

        EXPECT_EQ (subnormals, 0) << model;

        // The states the audio path keeps recirculating are normal numbers too.
        for (const auto& strip : effect->dolby.strips)
        {
            for (const auto& band : strip.bands)
                EXPECT_FALSE (qs::test::isSubnormal (band.envelope)) << model;
            for (const Biquad* f : { &strip.lowPass80, &strip.highPass3k, &strip.highPass9k })
                EXPECT_FALSE (qs::test::isSubnormal (f->y1)) << model;
        }
        // Both models are inspected in each round, so the one that was not selected must hold
        // normal numbers too.
        for (const auto& strip : effect->dbx.strips)
            for (const Biquad* f : { &strip.inputHighPass2, &strip.preEmphasis, &strip.sideHighPass, &strip.sideWeighting })
                EXPECT_FALSE (qs::test::isSubnormal (f->y1)) << model;
    }
}
