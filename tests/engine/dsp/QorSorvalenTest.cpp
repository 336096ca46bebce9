/*
 * Checks an effect that runs audio through one of two compressor models, chosen by a parameter,
 * with a gliding level of its own. Most tests build it with makeEffect, feed it noise and then
 * read the models' envelopes, gains and meter directly; the power test also drives it through its
 * public wrapper. A model switch or power-up clears state only when the next block is processed,
 * so each check depends on how many blocks ran since the last setting. The last test changes
 * settings from a second thread during processing.
 */
#include "engine/dsp/QorSorvalen.h"
#include "engine/dsp/TPublicEffect.h"
#include "tests/engine/dsp/TestHelpers.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

using qs::test::withinUlps;

namespace
{
// A level of 0 turns the noise into silence, which several tests use to let a block run without
// exciting the model.
void makeNoise (ChannelBlock* inputs, float level)
{
    for (int c = 0; c < 2; ++c)
    {
        fillBlock (inputs[c].data(), 2);
        multiplyBlock (inputs[c].data(), level);
    }
}

// The factory returns a pointer to a more general type, so ownership is released and taken up
// again under the concrete type. This lets the tests reach the models' members, and the object
// still has exactly one owner.
std::unique_ptr<QorSorvalen> makeEffect()
{
    auto effect = std::unique_ptr<QorSorvalen> (static_cast<QorSorvalen*> (createQorSorvalen().release()));
    effect->prepare (2, 2, 44100.0f);
    return effect;
}

// The outputs are thrown away: callers want only the state that the noise leaves behind in the
// effect.
void run (QorSorvalen& effect, int blocks, float level = 0.3f)
{
    ChannelBlock inputs[2], outputs[2];
    for (int b = 0; b < blocks; ++b)
    {
        makeNoise (inputs, level);
        effect.process (outputs, inputs);
    }
}

// Rest for this model means an envelope of exactly 0 in every band of every strip, so one band
// that has moved is enough to answer false.
bool dolbyIsCleared (const QorSorvalen& e)
{
    for (const auto& strip : e.dolby.strips)
        for (const auto& band : strip.bands)
            if (band.envelope != 0.0f)
                return false;
    return true;
}

// This model does not rest at zero: its envelope sits at -5, its gain at restGain and its meter at
// the 1e-6 floor. The comparisons are exact, so even one block of noise through the model makes
// this false.
bool dbxIsCleared (const QorSorvalen& e)
{
    for (const auto& strip : e.dbx.strips)
        if (strip.envelope != -5.0f || strip.gain != DbxChannelStrip::restGain)
            return false;
    return e.dbx.meter.getOutput() == 1e-6f;
}
} // namespace

TEST (QorSorvalenTest, ParametersMapOntoBothModels)
{
    auto e = makeEffect();
    EffectInfo info;
    EXPECT_EQ (e->getInfo (info), 6);
    EXPECT_EQ (info.descriptors, getParameterDescriptors (409));
    EXPECT_EQ (info.reservedKind, 6);

    // Catalog defaults: dry 100 %, wet 50 %, compression 40 %, level 0 dB.
    EXPECT_EQ (e->setParameter (QorSorvalen::dryIndex, false, 100.0f), 1.0f);
    // The return value is the normalised setting, while the gains checked below follow a square
    // law: 50 % returns 0.5 but gives a target of 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ (e->setParameter (QorSorvalen::wetIndex, false, 50.0f), 0.5f);
    EXPECT_FLOAT_EQ (e->setParameter (QorSorvalen::compressionIndex, false, 40.0f), 0.4f);
    // Level spans -15 to 15 dB, so 0 dB lies at (0 + 15) / 30 = 0.5 of the range.
    EXPECT_EQ (e->setParameter (QorSorvalen::levelIndex, false, 0.0f), 0.5f);

    EXPECT_FLOAT_EQ (e->dolby.dry.target, 1.0f);
    EXPECT_FLOAT_EQ (e->dbx.dry.target, 1.0f);
    // The wet gain of this model is scaled by 0.3 + 0.6 * compression. At 40 % that is 0.54, and
    // 0.54 * 0.25 = 0.135; the other model takes the plain 0.25.
    EXPECT_NEAR (e->dolby.wet.target, 0.135f, 1e-6f);
    EXPECT_FLOAT_EQ (e->dbx.wet.target, 0.25f);
    EXPECT_NEAR (20.0f * std::log10 (e->dolby.getInputGain()), -14.4f, 1e-4f);
    EXPECT_NEAR (20.0f * std::log10 (e->dolby.getMakeupGain()), 10.0f, 1e-4f);
    EXPECT_EQ (e->dbx.getInputGain(), 1.0f) << "the 180 model's compression is never set";
    EXPECT_EQ (e->dbx.getOutputGain(), 1.0f);
    EXPECT_EQ (e->dolby.level.target, 1.0f);
    EXPECT_EQ (e->dbx.level.target, 1.0f);

    e->setParameter (QorSorvalen::dryIndex, false, 50.0f);
    EXPECT_FLOAT_EQ (e->dolby.dry.target, 0.25f);
    EXPECT_FLOAT_EQ (e->dbx.dry.target, 0.25f);

    e->setParameter (QorSorvalen::compressionIndex, false, 100.0f);
    EXPECT_NEAR (e->dolby.wet.target, 0.9f * 0.25f, 1e-6f) << "the wet gain follows the compression";
    // Wet itself is not set again here, so its target must be recomputed from the stored wet value
    // whenever compression changes.
    e->setParameter (QorSorvalen::compressionIndex, false, 0.0f);
    EXPECT_NEAR (e->dolby.wet.target, 0.3f * 0.25f, 1e-6f);

    e->setParameter (QorSorvalen::wetIndex, false, 0.0f);
    EXPECT_EQ (e->dolby.wet.target, 0.0f);
    EXPECT_EQ (e->dbx.wet.target, 0.0f);

    // The value acts as a switch, and both strips must receive it: one is checked after turning it
    // on, the other after turning it off.
    e->setParameter (QorSorvalen::vocalModIndex, false, 0.7f);
    EXPECT_EQ (e->dolby.getVocalMod(), 1);
    EXPECT_EQ (e->dolby.strips[1].vocalMod, 1);
    e->setParameter (QorSorvalen::vocalModIndex, false, 0.2f);
    EXPECT_EQ (e->dolby.strips[0].vocalMod, 0);

    // The valid indices are 0 to 5, so 6 and -1 are the nearest misses on either side and both
    // answer -1.
    EXPECT_EQ (e->setParameter (6, false, 1.0f), -1.0f);
    EXPECT_EQ (e->setParameter (-1, false, 1.0f), -1.0f);
    EXPECT_FLOAT_EQ (e->setParameterNormalised (QorSorvalen::levelIndex, false, 0.0f), -15.0f);
    // The level lands in the effect's own glide: 10^(-15 / 20) = 0.1778.
    EXPECT_NEAR (e->level.target, 0.17782794f, 1e-6f);
}

TEST (QorSorvalenTest, ModelValuesTruncate)
{
    struct Case { float value; int model; };
    // All cases run on one effect, so the final 0 also shows the selection returning from model 1.
    const Case cases[] = { { 0.2f, 0 }, { 0.99f, 0 }, { 1.0f, 1 }, { 7.0f, 1 }, { 0.0f, 0 } };
    auto e = makeEffect();
    for (const auto& c : cases)
    {
        e->setParameter (QorSorvalen::modelIndex, false, c.value);
        EXPECT_EQ (e->getModel(), c.model) << c.value;
    }
}

TEST (QorSorvalenTest, SwitchingClearsTheIncomingModelAtTheNextBlock)
{
    auto e = makeEffect();
    // Model 0 is selected by default, so these blocks give its envelopes something to lose.
    run (*e, 50);
    ASSERT_FALSE (dolbyIsCleared (*e));

    // The same model again clears nothing.
    e->setParameter (QorSorvalen::modelIndex, false, 0.0f);
    run (*e, 1);
    EXPECT_FALSE (dolbyIsCleared (*e));

    e->setParameter (QorSorvalen::modelIndex, false, 1.0f);
    run (*e, 50);
    EXPECT_FALSE (dbxIsCleared (*e));
    const float dolbyEnvelope = e->dolby.strips[0].bands[2].envelope;
    EXPECT_NE (dolbyEnvelope, 0.0f) << "the model being left keeps its state";

    // With the "361" model selected the meter holds still.
    e->setParameter (QorSorvalen::modelIndex, false, 0.0f);
    // The reading is taken after the switch is requested but before a block runs, so it is the
    // last value the other model left behind.
    const float meterDb = e->getMeterDb (0);
    ChannelBlock inputs[2], outputs[2];
    makeNoise (inputs, 0.0f);
    e->process (outputs, inputs);   // the block in which the switch lands
    // The incoming model was cleared and then saw only silence, so its envelope can no longer
    // equal the one saved when it was left.
    EXPECT_NE (e->dolby.strips[0].bands[2].envelope, dolbyEnvelope);
    EXPECT_EQ (e->getMeterDb (0), meterDb);
    run (*e, 20);
    EXPECT_EQ (e->getMeterDb (0), meterDb);

    // A switch away and back between two blocks still starts the model afresh.
    run (*e, 50);
    EXPECT_FALSE (dolbyIsCleared (*e));
    e->setParameter (QorSorvalen::modelIndex, false, 1.0f);
    e->setParameter (QorSorvalen::modelIndex, false, 0.0f);
    QorSorvalen reference;
    reference.prepare (2, 2, 44100.0f);
    // Selecting model 0 a second time must not cancel the clearing still pending from the switch
    // away and back.
    for (auto* q : { e.get(), &reference })
        q->setParameter (QorSorvalen::modelIndex, false, 0.0f);
    ChannelBlock expected[2];
    makeNoise (inputs, 0.4f);
    e->process (outputs, inputs);
    reference.process (expected, inputs);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (outputs[c].samples[i], expected[c].samples[i]) << "same as a model started from silence";
}

// The models share the wet setting, but compression may scale only the first model's wet gain.
// Both effects read the same input buffers, so an exact match shows that compression does not leak
// into the second model.
TEST (QorSorvalenTest, CompressionWithTheOtherModelSelectedIsSilent)
{
    auto a = makeEffect();
    auto b = makeEffect();
    for (auto* e : { a.get(), b.get() })
        e->setParameter (QorSorvalen::modelIndex, false, 1.0f);
    b->setParameter (QorSorvalen::compressionIndex, false, 90.0f);

    ChannelBlock inputs[2], outA[2], outB[2];
    for (int block = 0; block < 40; ++block)
    {
        makeNoise (inputs, 0.5f);
        a->process (outA, inputs);
        b->process (outB, inputs);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (outA[c].samples[i], outB[c].samples[i]);
    }
}

TEST (QorSorvalenTest, PowerOffPassesTheWrappedInputThrough)
{
    TPublicEffect engine (createQorSorvalen());
    engine.prepare (2, 2, 44100.0f);
    // This pointer reaches the wrapped effect, so its state can be inspected while the audio goes
    // through the engine.
    auto* effect = static_cast<QorSorvalen*> (engine.getEffect());
    effect->setParameter (QorSorvalen::modelIndex, false, 1.0f);

    std::vector<float> in[2], out[2];
    for (int c = 0; c < 2; ++c)
    {
        in[c].assign (512, 0.0f);
        out[c].assign (512, 0.0f);
        // The second channel runs 100 samples ahead, so swapped or duplicated channels would fail
        // the comparison below.
        for (size_t i = 0; i < 512; ++i)
            in[c][i] = 0.5f * std::sin (0.05f * static_cast<float> (i + 100 * static_cast<size_t> (c)));
    }
    float* inPtrs[2] = { in[0].data(), in[1].data() };
    float* outPtrs[2] = { out[0].data(), out[1].data() };

    for (int i = 0; i < 20; ++i)
        engine.process (outPtrs, inPtrs, 512);
    const float meterOn = effect->dbx.meter.getOutput();
    ASSERT_GT (meterOn, 1e-3f);

    engine.setActive (0);
    EXPECT_EQ (effect->isActive(), 0);
    engine.setParameter (QorSorvalen::levelIndex, false, -15.0f);
    const float levelBefore = effect->level.current;
    engine.process (outPtrs, inPtrs, 512);

    // With power off the output is the input plus the small noise the wrapper adds. The noise
    // repeats every 32 samples and 512 is 16 * 32, so i % 32 stays in step from call to call.
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < 512; ++i)
            ASSERT_EQ (out[c][i], in[c][i] + getAntiDenormalNoise().samples[i % 32]);
    EXPECT_LT (effect->dbx.meter.getOutput(), meterOn) << "the meter decays";
    EXPECT_EQ (effect->level.current, levelBefore) << "the level does not glide while off";

    // Power on resets the "180" model (and the meter), not the "361" model.
    engine.setActive (1);
    effect->setParameter (QorSorvalen::modelIndex, false, 0.0f);
    run (*effect, 30);
    engine.setActive (0);
    // One block with power off lets the off state take hold before power returns.
    run (*effect, 1);
    const float dolbyEnvelope = effect->dolby.strips[0].bands[1].envelope;
    engine.setActive (1);
    ChannelBlock silence[2], outputs[2];
    makeNoise (silence, 0.0f);
    effect->process (outputs, silence);
    // Model 0 is the one selected, so nothing moves the other model after its reset and the exact
    // check holds.
    EXPECT_TRUE (dbxIsCleared (*effect));
    EXPECT_NE (effect->dolby.strips[0].bands[1].envelope, 0.0f);
    // An envelope that is lower but not zero has decayed through the silent block; a reset would
    // have left it at 0.
    EXPECT_LT (effect->dolby.strips[0].bands[1].envelope, dolbyEnvelope);

    // Off and on again between two blocks still resets the "180" model.
    effect->setParameter (QorSorvalen::modelIndex, false, 1.0f);
    run (*effect, 30);
    ASSERT_FALSE (dbxIsCleared (*effect));
    engine.setActive (0);
    engine.setActive (1);
    effect->process (outputs, silence);
    // This time the reset model also processes the block, and silence may leave its gain one ulp
    // from rest. Only the envelope, which silence keeps at exactly -5, is compared.
    EXPECT_EQ (effect->dbx.strips[0].envelope, -5.0f);
}

TEST (QorSorvalenTest, LevelGlidesOnlyWhilePowered)
{
    auto e = makeEffect();
    e->setParameter (QorSorvalen::levelIndex, false, -15.0f);
    const float target = e->level.target;
    EXPECT_TRUE (withinUlps (target, 0.17782794f, 2));

    float current = 1.0f;
    for (int block = 0; block < 5; ++block)
    {
        run (*e, 1);
        // Each block closes 8 % of the remaining distance: from 1 towards 0.1778 the first step
        // gives about 0.9342 and the second about 0.8737. The expression matches the effect's
        // rounding, so reordering it could break the exact comparison.
        current = current + (target - current) * 0.08f;
        EXPECT_EQ (e->level.current, current) << block;
    }
    // After 400 more blocks the remaining distance has shrunk by 0.92^400, far below float
    // precision.
    run (*e, 400);
    EXPECT_NEAR (e->level.current, target, 1e-6f);

    e->setActive (0);
    const float held = e->level.current;
    e->setParameter (QorSorvalen::levelIndex, false, 15.0f);
    run (*e, 10);
    EXPECT_EQ (e->level.current, held);
}

TEST (QorSorvalenTest, ConcurrentSwitchesNeverDisturbABlock)
{
    // The message thread switches model and power as fast as it can while
    // this thread processes; every block must stay finite and bounded.
    auto e = makeEffect();
    std::atomic<bool> done { false };
    std::thread switcher ([&]
    {
        int i = 0;
        while (! done.load())
        {
            e->setParameter (QorSorvalen::modelIndex, false, static_cast<float> (i & 1));
            // Power goes off in one pass out of seven while the model alternates on each pass, so
            // it goes off with model 0 at i = 0, with model 1 at i = 7, and so on in turn.
            e->setActive ((i % 7) != 0 ? 1 : 0);
            e->setParameter (QorSorvalen::wetIndex, false, static_cast<float> (i % 100));
            ++i;
        }
    });

    ChannelBlock inputs[2], outputs[2];
    for (int block = 0; block < 20000; ++block)
    {
        makeNoise (inputs, 0.8f);
        e->process (outputs, inputs);
        for (int c = 0; c < 2; ++c)
            for (float y : outputs[c].samples)
                ASSERT_TRUE (std::isfinite (y) && std::abs (y) < 10.0f) << block;
    }
    // The flag must be set before the join, or the switcher would loop forever and the join would
    // never return.
    done = true;
    switcher.join();
}
