#include "engine/dsp/DBX180A.h"
#include "engine/dsp/Dolby361.h"
#include "engine/dsp/ScalarModels.h"
#include "tests/engine/dsp/TestHelpers.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using qs::test::withinUlps;

namespace
{
/** Programme material: noise bursts of varying level and a swept tone. */
void makeInput (ChannelBlock* inputs, int block)
{
    // Each level holds for 20 blocks and the list repeats after 140, so a long run meets soft,
    // loud and silent stretches and the jumps between them. Block 70 gives 70 / 20 = 3 and so
    // level 1; some tests choose their block numbers to get a known level.
    const float levels[] = { 0.001f, 0.05f, 0.3f, 1.0f, 4.0f, 0.0f, 0.02f };
    const float level = levels[(block / 20) % 7];
    for (int c = 0; c < 2; ++c)
    {
        fillBlock (inputs[c].data(), 2);
        for (int i = 0; i < blockSize; ++i)
        {
            // The sample index runs on across blocks, so the tone has no break at a block edge.
            // The factor 1 + t * 1e-5 makes the phase grow faster than linearly, which sweeps the
            // pitch upwards. Channel 1 starts 3 % higher, so mixed-up channels would show.
            const float t = static_cast<float> (block * blockSize + i);
            const float tone = std::sin (t * (0.01f + 0.0003f * static_cast<float> (c)) * (1.0f + t * 1e-5f));
            inputs[c].samples[i] = level * (0.5f * inputs[c].samples[i] + tone);
        }
    }
}

/** The lane kernels' bound against the written algorithms, for both models
    on both instruction sets: relative RMS over the test's programme.
*/
constexpr double laneKernelBound = 1e-5;

/** sqrt (sum of squared differences / sum of squares) of output against expected. */
struct RelativeRms
{
    double errorEnergy = 0.0, energy = 0.0;

    void add (const ChannelBlock& output, const ChannelBlock& expected)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const double difference = double (output.samples[i]) - double (expected.samples[i]);
            errorEnergy += difference * difference;
            energy += double (expected.samples[i]) * double (expected.samples[i]);
        }
    }

    double value() const { return std::sqrt (errorEnergy / energy); }
};

// Skips the first from samples so that a start-up transient does not count. from must be below
// x.size(): an equal value would divide by zero. The sum is kept in double because thousands of
// small squares would lose digits in float.
float rms (const std::vector<float>& x, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += double (x[i]) * double (x[i]);
    return static_cast<float> (std::sqrt (sum / double (x.size() - from)));
}
} // namespace

// The kernels reorder the written arithmetic (on AVX2 with fused
// multiply-adds), so they follow it within the one bound both models keep on
// both instruction sets: relative RMS over the test's programme.
TEST (Dolby361Test, LaneKernelsFollowTheWrittenAlgorithm)
{
    const std::pair<InstructionSet, int> cases[] = {
        { InstructionSet::sse2, 1 }, { InstructionSet::sse2, 2 }, { InstructionSet::avx2, 1 }, { InstructionSet::avx2, 2 },
    };

    for (const auto& [set, channels] : cases)
    {
        if (set == InstructionSet::avx2)
        {
            QS_REQUIRE_AVX2();
        }

        Dolby361 model, reference;
        model.setInstructionSet (set);
        for (auto* d : { &model, &reference })
        {
            d->prepare (2, channels, 48000.0f);
            d->setParameter (Dolby361::compressionIndex, false, 70.0f);
            d->setParameter (Dolby361::wetIndex, false, 80.0f);
            d->setParameter (Dolby361::dryIndex, false, 30.0f);
        }

        ChannelBlock inputs[2], out[2], expected[2];
        RelativeRms error;
        for (int block = 0; block < 600; ++block)
        {
            if (block == 300)
                for (auto* d : { &model, &reference })
                {
                    d->setParameter (Dolby361::vocalModIndex, false, 1.0f);
                    d->setParameter (Dolby361::levelIndex, false, -6.0f);
                }

            makeInput (inputs, block);
            model.process (out, inputs);
            processDolbyScalar (reference, expected, inputs);

            for (int c = 0; c < channels; ++c)
                error.add (out[c], expected[c]);
        }

        EXPECT_LE (error.value(), laneKernelBound) << int (set) << " " << channels;
        for (int c = 0; c < channels; ++c)
            for (int b = 0; b < 4; ++b)
            {
                const float e = reference.strips[c].bands[b].envelope;
                EXPECT_NEAR (model.strips[c].bands[b].envelope, e, 1e-4f * std::abs (e) + 1e-7f) << int (set) << " " << c << " " << b;
            }
    }
}

TEST (Dolby361Test, ParameterLaws)
{
    Dolby361 d;
    struct Case { float percent, inDb, makeupDb; };
    // The points lie on straight lines in dB: input gain is -24 + 0.24 * percent and makeup gain
    // is 18 - 0.2 * percent. At 40 % that gives -14.4 dB and 10 dB.
    const Case cases[] = { { 0.0f, -24.0f, 18.0f }, { 40.0f, -14.4f, 10.0f }, { 100.0f, 0.0f, -2.0f } };

    for (const auto& c : cases)
    {
        d.setParameter (Dolby361::compressionIndex, false, c.percent);
        EXPECT_NEAR (20.0f * std::log10 (d.getInputGain()), c.inDb, 1e-4f) << c.percent;
        EXPECT_NEAR (20.0f * std::log10 (d.getMakeupGain()), c.makeupDb, 1e-4f) << c.percent;
    }
    // Relies on the loop having ended at 100 %, where the makeup gain is -2 dB, or 10^(-0.1) =
    // 0.7943282.
    EXPECT_TRUE (withinUlps (d.getMakeupGain(), 0.7943282f, 2));

    // The value is clamped to 100 before it is converted, so both the returned normalised value
    // and the gain target are 1.
    EXPECT_EQ (d.setParameter (Dolby361::dryIndex, false, 140.0f), 1.0f);
    EXPECT_EQ (d.dry.target, 1.0f);
    // The switch turns on at 0.5 and is off at 0.49, while the returned value stays unrounded. The
    // setting has to reach both strips, because each one holds its own copy.
    EXPECT_EQ (d.setParameter (Dolby361::vocalModIndex, false, 0.5f), 0.5f);
    EXPECT_EQ (d.getVocalMod(), 1);
    EXPECT_EQ (d.strips[1].vocalMod, 1);
    d.setParameter (Dolby361::vocalModIndex, false, 0.49f);
    EXPECT_EQ (d.strips[0].vocalMod, 0);
    // With a range of -15 to 15 dB, -6 dB becomes (-6 + 15) / 30 = 0.3.
    EXPECT_EQ (d.setParameter (Dolby361::levelIndex, true, -6.0f), 0.3f);
    EXPECT_EQ (d.level.target, 1.0f) << "dontApply only converts";
    // An index outside the table returns -1, which cannot be mistaken for a normalised value from
    // 0 to 1.
    EXPECT_EQ (d.setParameter (7, false, 1.0f), -1.0f);
    // The normalised setter returns the plain value, 25 %, and also honours the convert-only flag:
    // the target stays at 0.5, where it stood on construction.
    EXPECT_EQ (d.setParameterNormalised (Dolby361::wetIndex, true, 0.25f), 25.0f);
    EXPECT_EQ (d.wet.target, 0.5f);
    EXPECT_EQ (d.setParameterNormalised (-1, false, 0.25f), -1.0f);

    EffectInfo info;
    EXPECT_EQ (d.getInfo (info), 5);
    EXPECT_STREQ (info.descriptors[3].name, "Wet");
    EXPECT_EQ (info.latency, 0);
}

TEST (Dolby361Test, WetZeroLeavesTheScaledDryInput)
{
    Dolby361 d;
    d.prepare (2, 2, 44100.0f);
    d.setParameter (Dolby361::wetIndex, false, 0.0f);
    d.setParameter (Dolby361::dryIndex, false, 80.0f);
    d.setParameter (Dolby361::levelIndex, false, 6.0f);
    ChannelBlock inputs[2], out[2];

    for (int block = 0; block < 400; ++block)
    {
        makeInput (inputs, block);
        d.process (out, inputs);
    }
    // The wet gain only glides towards its target, so it must have arrived at exactly 0 before the
    // output can be described by the dry path alone.
    ASSERT_EQ (d.wet.current, 0.0f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            EXPECT_EQ (out[c].samples[i], inputs[c].samples[i] * (d.dry.current * d.level.current));
}

TEST (Dolby361Test, StripGainsQuietBandsAndBoundsLoudOnes)
{
    DolbyChannelStrip strip;
    strip.prepare (44100.0f);
    ChannelBlock in, out;

    // Silence stays silent with the envelopes at rest.
    fillBlock (in.data(), 0);
    strip.process (out.data(), in.data());
    for (float y : out.samples)
        EXPECT_EQ (y, 0.0f);

    // A quiet 1 kHz tone is raised by about 20 dB (gain 10 in every band).
    float peakIn = 0.0f, peakOut = 0.0f;
    for (int block = 0; block < 200; ++block)
    {
        for (int i = 0; i < blockSize; ++i)
            in.samples[i] = 1e-5f * std::sin (2.0f * 3.14159265f * 1000.0f * static_cast<float> (block * blockSize + i) / 44100.0f);
        strip.process (out.data(), in.data());
        // The first 101 blocks are left out so that filters and envelopes can settle; the peaks
        // come from the remaining 99.
        if (block > 100)
            for (int i = 0; i < blockSize; ++i)
            {
                peakIn = std::max (peakIn, std::abs (in.samples[i]));
                peakOut = std::max (peakOut, std::abs (out.samples[i]));
            }
    }
    // The window of 9.8 to 10.4 sits around the gain of 10 and leaves room for ripple where the
    // bands are added together.
    EXPECT_GT (peakOut / peakIn, 9.8f);
    EXPECT_LT (peakOut / peakIn, 10.4f);

    // Loud noise: no band leaves its clipper above 0.5 and the sum stays within 1.
    for (int block = 0; block < 200; ++block)
    {
        // The strip is not reset after the quiet tone, so the first loud blocks arrive while the
        // gain is still high, which is the hardest moment for the bound.
        fillBlock (in.data(), 2);
        multiplyBlock (in.data(), 20.0f);
        strip.process (out.data(), in.data());
        for (float y : out.samples)
            ASSERT_LE (std::abs (y), 1.0f);
    }
}

TEST (Dolby361Test, VocalModDropsALowTone)
{
    std::vector<float> outputs[2];
    for (int vocal : { 0, 1 })
    {
        DolbyChannelStrip strip;
        strip.prepare (44100.0f);
        strip.vocalMod = vocal;
        ChannelBlock in, out;
        for (int block = 0; block < 300; ++block)
        {
            for (int i = 0; i < blockSize; ++i)
                in.samples[i] = 0.1f * std::sin (2.0f * 3.14159265f * 200.0f * static_cast<float> (block * blockSize + i) / 44100.0f);
            strip.process (out.data(), in.data());
            outputs[vocal].insert (outputs[vocal].end(), out.samples, out.samples + blockSize);
        }
    }
    // The first 4800 samples, about 0.11 s, are start-up and are skipped. The mode must take the
    // 200 Hz tone down to less than a tenth, or by more than 20 dB; the check on the plain output
    // makes sure there was a tone to remove.
    EXPECT_GT (rms (outputs[0], 4800), 0.05f);
    EXPECT_LT (rms (outputs[1], 4800), 0.1f * rms (outputs[0], 4800));
}

TEST (Dolby361Test, PrepareStoresChannelCounts)
{
    Dolby361 d;
    // An output count of 0 still reads back as 2.
    d.prepare (2, 0, 44100.0f);
    EXPECT_EQ (d.getNumOutputs(), 2);

    d.prepare (2, 1, 44100.0f);
    ChannelBlock inputs[2], out[2];
    makeInput (inputs, 10);
    // The ones act as a marker: any write to the second channel of a one-channel model would
    // replace them.
    fillBlock (out[1].data(), 1);
    d.process (out, inputs);
    for (float y : out[1].samples)
        EXPECT_EQ (y, 1.0f) << "channel 1 untouched";
}

// The kernels reorder the written arithmetic (the side-chain biquads split
// into new and earlier terms, the envelope in units of -0.5 log2, polynomial
// log and exp, each gain as an earlier gain times a cubic in the envelope's
// drop, and on AVX2 fused multiply-adds), so their roundings differ
// from the written algorithm's, and the library's ln and exp are within 1 ulp
// of the correctly rounded values, not on them. Once the envelope differs in
// its last bit, its own roundings differ from then on, so the difference
// walks randomly over the envelope's memory: about sqrt (6600) steps of one
// ulp (up to 1.9e-6 for envelopes below 32) for the 0.15 s release, or
// 1.5e-4, which the gain e^(-0.5 e) turns into a relative error of about
// 8e-5. The test's signal reaches 3.3e-5 of a block's peak; 2e-4 of the peak
// bounds it and also covers samples where the dry and wet parts cancel. Over
// the whole signal the walk averages out, well inside the bound both models
// keep. The programme's sudden rises of 15 to 34 dB take the exp of the new
// envelope in place of the cubic.
TEST (DBX180ATest, LaneKernelsFollowTheWrittenAlgorithm)
{
    for (InstructionSet set : { InstructionSet::sse2, InstructionSet::avx2 })
        for (int channels : { 1, 2 })
        {
            if (set == InstructionSet::avx2)
            {
                QS_REQUIRE_AVX2();
            }

            DBX180A model, reference;
            model.setInstructionSet (set);
            for (auto* d : { &model, &reference })
            {
                d->prepare (2, channels, 44100.0f);
                d->setParameter (DBX180A::compressionIndex, false, 65.0f);
                d->setParameter (DBX180A::wetIndex, false, 90.0f);
            }

            ChannelBlock inputs[2], out[2], expected[2];
            RelativeRms error;
            for (int block = 0; block < 600; ++block)
            {
                if (block == 400)
                    for (auto* d : { &model, &reference })
                        d->setActive (0);
                if (block == 450)
                    for (auto* d : { &model, &reference })
                        d->setActive (1);

                makeInput (inputs, block);
                for (int c = 0; c < 2; ++c)
                {
                    fillBlock (out[c].data(), 0);
                    fillBlock (expected[c].data(), 0);
                }
                model.process (out, inputs);
                processDbxScalar (reference, expected, inputs);

                for (int c = 0; c < channels; ++c)
                {
                    float peak = 0.0f;
                    for (float y : expected[c].samples)
                        peak = std::max (peak, std::abs (y));

                    error.add (out[c], expected[c]);
                    for (int i = 0; i < blockSize; ++i)
                    {
                        ASSERT_NEAR (out[c].samples[i], expected[c].samples[i], 2e-4f * peak)
                            << int (set) << " " << channels << " " << block << " " << c << " " << i;
                    }
                }

                const float meter = reference.meter.getOutput();
                ASSERT_NEAR (model.meter.getOutput(), meter, 2e-4f * meter) << int (set) << " " << block;
            }

            EXPECT_LE (error.value(), laneKernelBound) << int (set) << " " << channels;
        }
}

TEST (DBX180ATest, SilenceKeepsTheRestGainAndTheMeterAtItsFloor)
{
    DBX180A d;
    // The rest gain is e^(-0.5 * envelope), so an envelope of -5 gives e^2.5 = 12.182494. The
    // stored constant has to agree with std::exp to within 1 ulp.
    EXPECT_EQ (d.strips[0].gain, 12.182494f);
    EXPECT_EQ (d.strips[1].envelope, -5.0f);
    EXPECT_TRUE (withinUlps (std::exp (2.5f), 12.182494f, 1));

    d.prepare (2, 2, 44100.0f);
    ChannelBlock silence[2], out[2];
    fillBlock (silence[0].data(), 0);
    fillBlock (silence[1].data(), 0);
    for (int block = 0; block < 3000; ++block)
        d.process (out, silence);

    for (const auto& strip : d.strips)
    {
        // The gain may move by 1 ulp because the kernel computes it again with its own exp, but
        // the envelope must not leave -5 at all.
        EXPECT_TRUE (withinUlps (strip.gain, 12.182494f, 1));
        EXPECT_EQ (strip.envelope, -5.0f);
    }
    EXPECT_NEAR (d.meter.getOutput(), 1e-6f, 1e-9f);
    EXPECT_EQ (d.getMeterDb (0), -10000.0f);
}

TEST (DBX180ATest, MeterReadingsInDb)
{
    struct Case { float output, db; };
    // The limit of 1e-4, or -80 dB, still gives a true reading; just below it, at 0.99e-4, the
    // result jumps to -10000 in place of a logarithm.
    const Case cases[] = { { 1e-4f, -80.0f }, { 2.0f, 6.0206f }, { 0.99e-4f, -10000.0f }, { 1e-6f, -10000.0f }, { 1.0f, 0.0f } };
    DBX180A d;
    for (const auto& c : cases)
    {
        d.meter.output = c.output;
        // Index 3 reads the same single meter that index 0 reads in the silence test.
        EXPECT_NEAR (d.getMeterDb (3), c.db, 1e-3f) << c.output;
    }
}

TEST (DBX180ATest, CompressionLaw)
{
    DBX180A d;
    EXPECT_EQ (d.getInputGain(), 1.0f);
    EXPECT_EQ (d.getOutputGain(), 1.0f);

    struct Case { float percent, inDb, outDb; };
    // Input gain follows -16 + 0.32 * percent and output gain 9 - 0.18 * percent, both in dB, so
    // the two cross at 0 dB for 50 %.
    const Case cases[] = { { 0.0f, -16.0f, 9.0f }, { 50.0f, 0.0f, 0.0f }, { 100.0f, 16.0f, -9.0f } };
    for (const auto& c : cases)
    {
        d.setParameter (DBX180A::compressionIndex, false, c.percent);
        EXPECT_NEAR (20.0f * std::log10 (d.getInputGain()), c.inDb, 1e-4f);
        EXPECT_NEAR (20.0f * std::log10 (d.getOutputGain()), c.outDb, 1e-4f);
    }
    // Coming back to 50 % from 100 % must give exactly 1, the same as a new instance, not merely a
    // value close to it.
    d.setParameter (DBX180A::compressionIndex, false, 50.0f);
    EXPECT_EQ (d.getInputGain(), 1.0f);
    EXPECT_EQ (d.getOutputGain(), 1.0f);

    EffectInfo info;
    EXPECT_EQ (d.getInfo (info), 4);
    EXPECT_STREQ (info.descriptors[2].name, "Compression");
}

TEST (DBX180ATest, InactiveLeavesOutputsAndDecaysTheMeter)
{
    DBX180A d;
    d.prepare (2, 2, 44100.0f);
    ChannelBlock inputs[2], out[2];
    for (int block = 0; block < 100; ++block)
    {
        // Blocks 60 to 79 all have level 1, which keeps the meter well above its floor so that the
        // decay can be seen.
        makeInput (inputs, 60 + block % 20);
        d.process (out, inputs);
    }

    d.setActive (0);
    d.setParameter (DBX180A::levelIndex, false, -15.0f);
    // Both values are taken after setParameter, so any later change can only come from the process
    // call below.
    const float envelope = d.meter.envelope;
    const float level = d.level.current;
    fillBlock (out[0].data(), 1);
    fillBlock (out[1].data(), 1);
    d.process (out, inputs);

    for (int c = 0; c < 2; ++c)
        for (float y : out[c].samples)
            EXPECT_EQ (y, 1.0f);
    // The decay is repeated sample by sample, not computed with a power, because the result is
    // compared exactly and has to round in the same way.
    float expected = envelope;
    for (int i = 0; i < blockSize; ++i)
        expected *= 1.0f - d.meter.releaseCoef;
    EXPECT_EQ (d.meter.envelope, std::max (1e-6f, expected));
    EXPECT_LT (d.level.current, level) << "gains keep gliding while inactive";
}

TEST (DBX180ATest, WetZeroGivesTheScaledDryInput)
{
    DBX180A d;
    d.prepare (2, 2, 44100.0f);
    d.setParameter (DBX180A::wetIndex, false, 0.0f);
    ChannelBlock inputs[2], out[2];
    float meterAt2000 = 0.0f;
    for (int block = 0; block < 3000; ++block)
    {
        makeInput (inputs, block);
        d.process (out, inputs);
        // Blocks 2000 and 2999 both fall in stretches of level 0.3, so the drop in the meter
        // between them is not caused by a quieter input.
        if (block == 2000)
            meterAt2000 = d.meter.getOutput();
    }
    // The gains are applied one after the other here, which can round differently from the model,
    // so the comparison allows a few ulps.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            EXPECT_FLOAT_EQ (out[c].samples[i], inputs[c].samples[i] * d.dry.current * d.level.current);
    EXPECT_LT (d.meter.getOutput(), 0.5f * meterAt2000) << "the meter falls towards its floor";
}

TEST (DBX180ATest, PrepareRedesignsWithoutClearing)
{
    DBX180A d;
    d.prepare (2, 2, 44100.0f);
    ChannelBlock inputs[2], out[2];
    for (int block = 0; block < 50; ++block)
    {
        makeInput (inputs, 60 + block);
        d.process (out, inputs);
    }

    // This is a copy, so it keeps the old filter terms and history when prepare changes the strip.
    const DbxChannelStrip before = d.strips[0];
    const float attackCoef = d.meter.attackCoef;
    // Half a hertz is enough to redesign the filters but leaves the meter's coefficient as it was;
    // the step to 96000 below changes that as well. No block runs in between, so the history must
    // match exactly.
    d.prepare (2, 2, 44100.5f);
    EXPECT_EQ (d.meter.attackCoef, attackCoef);
    EXPECT_EQ (d.strips[0].sideWeighting.y1, before.sideWeighting.y1);
    EXPECT_EQ (d.strips[0].gain, before.gain);
    EXPECT_EQ (d.strips[0].envelope, before.envelope);
    EXPECT_NE (d.strips[0].sideWeighting.b0, before.sideWeighting.b0) << "filters follow the new rate";

    d.prepare (2, 2, 96000.0f);
    EXPECT_NE (d.meter.attackCoef, attackCoef);
    EXPECT_EQ (d.strips[0].preEmphasis.x1, before.preEmphasis.x1);
}
