/*
 * Starts the real product core on a temporary installation and checks it from the host's side and
 * the editor's. A value enters through a host parameter, through setParameterNormalised or from a
 * saved state, and the tests look for it in the current setup, in the host parameter or in the
 * sound. ProductFolders must exist before a core is created and outlive it, so the fixture and the
 * tests that start a core themselves declare the folders first. Host parameters are found by "qa"
 * plus the parameter's own id.
 */
#include "engine/product/QorsCoreAutomation.h"
#include "engine/product/Setup.h"
#include "framework/resources/PluginResources.h"
#include "framework/resources/PreferencesSet.h"
#include "framework_ui/PluginEditorComponent.h"
#include "tests/engine/product/CoreTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
using namespace qs::test;

class CoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core = createStandaloneCore();
        ASSERT_NE (core, nullptr);
    }

    // Takes the host's id, "qawet" for example, and answers nullptr when no parameter has it; the
    // core keeps ownership.
    zt::PluginAutomation* findHostParameter (const juce::String& hostId)
    {
        for (auto* automation : core->getAutomations())
            if (automation->getParameterID() == hostId)
                return automation;

        return nullptr;
    }

    /** Runs a 440 Hz sine at -6 dBFS through the core and answers the output's RMS. */
    float processSine (int numBlocks, int blockSize = 512)
    {
        // As the standalone window does: 2 in, 2 out at 44100 Hz.
        core->setPlayConfigDetails (2, 2, 44100.0, blockSize);
        core->prepareToPlay (44100.0, blockSize);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        // The answer is the mean of the blocks' RMS values on channel 0, not the RMS of the whole
        // run.
        double rmsSum = 0.0;

        for (int block = 0; block < numBlocks; ++block)
        {
            // processBlock works in place, so the sine is written anew for each block.
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, 0.5f * std::sin (2.0f * juce::MathConstants<float>::pi * 440.0f
                                                                   * (float) (samplesDone + i) / 44100.0f));

            core->processBlock (buffer, midi);
            // Kept between calls, so the sine goes on without a jump: after 20 blocks of 512 the
            // next call starts at sample 10240.
            samplesDone += blockSize;
            rmsSum += buffer.getRMSLevel (0, 0, blockSize);
        }

        return (float) (rmsSum / numBlocks);
    }

    // The current setup must be a ::Setup for the cast to give a usable pointer.
    float meterDb() { return dynamic_cast<::Setup*> (core->getCurrentSetup())->getMeterDb(); }

    // Declared before core and so destroyed after it: the core lives entirely within the
    // overridden folders.
    ProductFolders folders;
    std::unique_ptr<Core> core;
    int samplesDone = 0;
};

TEST_F (CoreTest, ExposesSevenHostParametersInOrderWithTheSetupsDefaults)
{
    const juce::StringArray ids { "power", "model", "dry", "wet", "vocal_mod", "compression", "level" };
    const juce::StringArray names { "Power", "Model", "Dry", "Wet", "Vocal Mod", "Compression", "Level" };
    const auto& parameters = core->getParameters();

    ASSERT_EQ (parameters.size(), ids.size());
    ASSERT_EQ ((int) core->getAutomations().size(), ids.size());

    for (int i = 0; i < ids.size(); ++i)
    {
        auto* automation = dynamic_cast<QorsCore::Automation*> (parameters[i]);
        ASSERT_NE (automation, nullptr) << i;

        const zt::ParameterAddress address (0, ids[i]);
        EXPECT_EQ (automation->getParameterID(), "qa" + ids[i]);
        EXPECT_EQ (automation->getName (100), names[i]);
        EXPECT_TRUE (automation->refersTo (address));
        // The same id with 1 as first part must not match, so both parts of the address count.
        EXPECT_FALSE (automation->refersTo (zt::ParameterAddress (1, ids[i])));
        EXPECT_FLOAT_EQ (automation->getDefaultValue(), core->getCurrentSetup()->getParameterDefaultNormalised (address)) << ids[i];
        EXPECT_FLOAT_EQ (automation->getValue(), automation->getDefaultValue()) << ids[i];
        EXPECT_GE (automation->getDefaultValue(), 0.0f);
        EXPECT_LE (automation->getDefaultValue(), 1.0f);
    }

    EXPECT_EQ (core->getCurrentSetup()->getParameterInt (zt::ParameterAddress (0, "model")), 0) << "the 361 model by default";
}

TEST_F (CoreTest, HostWriteOnModelRunsTheOtherModel)
{
    const zt::ParameterAddress model (0, "model");

    // The first run gives the meter reading, the second the RMS to compare with; both are taken
    // before the model changes.
    processSine (20);
    const auto meterWith361 = meterDb();
    const auto rmsWith361 = processSine (20);

    auto* qamodel = findHostParameter ("qamodel");
    ASSERT_NE (qamodel, nullptr);
    qamodel->setValueNotifyingHost (0.7f);

    EXPECT_EQ (core->getCurrentSetup()->getParameterInt (model), 1) << "0.7 steps to the 180 model";

    const auto rmsWith180 = processSine (40);
    EXPECT_GT (meterDb(), meterWith361 + 10.0f) << "only the 180 model drives the meter";
    EXPECT_GT (std::abs (rmsWith180 - rmsWith361), 1.0e-3f) << "the output changed with the model";
}

TEST_F (CoreTest, HostWriteFromAnotherThreadArrivesOnTheMessageThread)
{
    const zt::ParameterAddress wet (0, "wet");
    auto* qawet = findHostParameter ("qawet");
    ASSERT_NE (qawet, nullptr);

    // join ends the write before the loop below starts, so what is left to wait for is the
    // delivery on this thread.
    std::thread host ([qawet] { qawet->setValue (0.9f); });
    host.join();

    // The wait itself asserts nothing; the check after it decides.
    runMessageLoopUntil ([&] { return std::abs (core->getCurrentSetup()->getParameterNormalised (wet) - 0.9f) <= 1.0e-4f; });

    EXPECT_NEAR (core->getCurrentSetup()->getParameterNormalised (wet), 0.9f, 1.0e-4f);
}

TEST_F (CoreTest, EditorChangeIsMirroredToTheHostParameterDuringAGesture)
{
    const zt::ParameterAddress dry (0, "dry");
    auto* qadry = findHostParameter ("qadry");
    ASSERT_NE (qadry, nullptr);

    core->beginParameterGesture (dry, true);
    core->setParameterNormalised (dry, 0.35f, true, nullptr);
    // Compared with the setup's value and not with 0.35, so both sides must agree on whatever the
    // setup stored.
    EXPECT_NEAR (qadry->getValue(), core->getCurrentSetup()->getParameterNormalised (dry), 1.0e-6f);

    // Counted after the change and before the gesture ends, so entries made by the change itself
    // do not matter.
    const auto historyBefore = core->getHistory().getNumEntries();
    core->endParameterGesture (dry, true);
    EXPECT_EQ (core->getHistory().getNumEntries(), historyBefore) << "the product records no undo entry at gesture end";
}

TEST_F (CoreTest, ReportsTheEngineLatency)
{
    // 512 is 16 blocks of 32 and needs no delay; 100 leaves 4 samples over and brings in the
    // queues. The latency is read after playing, when the block length has been seen.
    processSine (2, 512);
    EXPECT_EQ (core->getLatencySamples(), 0);

    processSine (2, 100);
    EXPECT_EQ (core->getLatencySamples(), 32);
}

TEST_F (CoreTest, StandaloneAnswersTheUsualNameAndIdentifiers)
{
    EXPECT_FALSE (Core::isLegacyAaxBuild());
    EXPECT_EQ (core->getName(), "Qor Sorvalen");

    const auto stereo = juce::AudioChannelSet::stereo();
    // The qualified name calls the base class version past the core's override, which must give
    // the same answer outside a legacy build.
    const auto usual = core->juce::AudioProcessor::getAAXPluginIDForMainBusConfig (stereo, stereo, false);
    EXPECT_EQ (core->getAAXPluginIDForMainBusConfig (stereo, stereo, false), usual);
}

TEST (CoreLegacy, LegacyBundlesAreAaxPluginsNamedLegacy)
{
    // Both the word, in either letter case, and the .aaxplugin extension are needed; one without
    // the other gives false. The paths need not exist.
    const std::vector<std::pair<const char*, bool>> cases {
        { "/Library/Application Support/Avid/Audio/Plug-Ins/Qor Sorvalen Legacy.aaxplugin", true },
        { "/plugins/qor-sorvalen-LEGACY.aaxplugin", true },
        { "/plugins/Qor Sorvalen.aaxplugin", false },
        { "/plugins/Qor Sorvalen Legacy.vst3", false },
        { "/usr/bin/Qor Sorvalen", false },
    };

    for (const auto& [path, legacy] : cases)
        EXPECT_EQ (Core::isLegacyAaxBundle (juce::File (path)), legacy) << path;
}

TEST_F (CoreTest, EditorHostsThePlaceholderContentUntilTheProductEditorExists)
{
    // The caller owns the editor; as a local it goes before the fixture's core, to which it
    // refers.
    std::unique_ptr<juce::AudioProcessorEditor> editor (core->createEditor());
    auto* shell = dynamic_cast<zt::PluginEditorComponent*> (editor.get());
    ASSERT_NE (shell, nullptr);

    EXPECT_EQ (shell->getAudioProcessor(), static_cast<juce::AudioProcessor*> (core.get()));
    ASSERT_NE (shell->getContent(), nullptr);
    EXPECT_EQ (shell->getContent()->getName(), "editorContent");
    EXPECT_EQ (shell->getWidth(), 300);
    EXPECT_EQ (shell->getHeight(), 150);
}

TEST (CoreFailedStart, MissingArchiveGivesTheFailedProcessorWithoutParameters)
{
    // Not a CoreTest, because its SetUp demands a core that started.
    ProductFolders folders;
    // Must succeed: with the archive in place the core would start and the failure would not be
    // exercised.
    ASSERT_TRUE (folders.systemFolder().getChildFile ("box_main.bin").deleteFile());

    auto processor = createStandaloneFilter();
    ASSERT_NE (processor, nullptr);

    EXPECT_EQ (dynamic_cast<Core*> (processor.get()), nullptr);
    EXPECT_TRUE (processor->getParameters().isEmpty());
    EXPECT_TRUE (zt::PluginResources::lastInitialisationError().startsWith ("unable to load: "));
}
} // namespace

namespace
{
/** Plays a block of a sine through the core and answers the largest distance of the output from the input. */
float distanceFromInput (Core& core, int numBlocks)
{
    // A multiple of 32, so the output has no delay and can be compared with the input at the same
    // index; with 100 the two would be 32 samples apart.
    constexpr int blockSize = 512;
    core.setPlayConfigDetails (2, 2, 44100.0, blockSize);
    core.prepareToPlay (44100.0, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize), input (2, blockSize);
    juce::MidiBuffer midi;
    float worst = 0.0f;

    for (int block = 0; block < numBlocks; ++block)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                input.setSample (channel, i, 0.5f * std::sin (0.0627f * (float) (block * blockSize + i) + (float) channel));

        buffer.makeCopyOf (input);
        core.processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                worst = juce::jmax (worst, std::abs (buffer.getSample (channel, i) - input.getSample (channel, i)));
    }

    // The largest error of the whole run, first block included, so a switch that takes effect late
    // shows up.
    return worst;
}
} // namespace

TEST_F (CoreTest, PowerOffPassesTheInputAndPowerOnProcessesIt)
{
    // Through the editor's road and through the host's, each time from a fresh core.
    const zt::ParameterAddress power (0, "power");
    EXPECT_GT (distanceFromInput (*core, 20), 0.01f) << "power is on at start";

    core->setParameterNormalised (power, 0.0f, true, nullptr);
    EXPECT_LT (distanceFromInput (*core, 20), 1.0e-6f) << "power off through the core";

    core->setParameterNormalised (power, 1.0f, true, nullptr);
    EXPECT_GT (distanceFromInput (*core, 20), 0.01f) << "power on again";

    findHostParameter ("qapower")->setValueNotifyingHost (0.0f);
    EXPECT_LT (distanceFromInput (*core, 20), 1.0e-6f) << "power off by the host";

    // A state that says power off plays as power off.
    juce::MemoryBlock state;
    core->getStateInformation (state);
    // The new core is built before the assignment destroys the old one; the state was copied out
    // above.
    core = createStandaloneCore();
    ASSERT_NE (core, nullptr);
    EXPECT_EQ (core->loadStateFromBinary (state.getData(), state.getSize(), zt::PluginCore::hostStateMode), "");
    EXPECT_LT (distanceFromInput (*core, 20), 1.0e-6f) << "power off from a loaded state";
}

TEST_F (CoreTest, TheConfirmLosingChangesPreferenceAnswersTheQuestion)
{
    auto* preferences = zt::PluginResources::getInstance()->getPreferences();
    ASSERT_NE (preferences, nullptr);

    // Both values are tried, so a fixed answer cannot pass.
    for (const bool confirm : { false, true })
    {
        preferences->set (zt::PluginCore::confirmLosingChangesPreferenceId, confirm, -1, false);
        EXPECT_EQ (core->shouldConfirmLosingChanges(), confirm);
    }
}

TEST (CoreStart, HostParametersStartFromTheLoadedInitialState)
{
    // initial.bin holds the "180" model; the host's parameters must say so,
    // or a host write of the default (the "361" model) is dropped as unchanged.
    ProductFolders folders;
    const zt::ParameterAddress model (0, "model");

    {
        // The inner scope ends the first core before the second starts, so the model has to come
        // back through initial.bin.
        auto first = createStandaloneCore();
        ASSERT_NE (first, nullptr);
        first->setParameterNormalised (model, 1.0f, true, nullptr);
        ASSERT_EQ (first->saveStateToFile (folders.initialFile(), false, {}, {}), "");
    }

    auto core = createStandaloneCore();
    ASSERT_NE (core, nullptr);
    ASSERT_FLOAT_EQ (getNormalised (*core, model), 1.0f);

    zt::PluginAutomation* hostModel = nullptr;

    for (auto* automation : core->getAutomations())
    {
        // substring (2) cuts off "qa": "qamodel" gives "model".
        EXPECT_FLOAT_EQ (automation->getValue(), core->getCurrentSetup()->getParameterNormalised (
                                                      zt::ParameterAddress (0, automation->getParameterID().substring (2))))
            << automation->getParameterID();

        if (automation->getParameterID() == "qamodel")
            hostModel = automation;
    }

    ASSERT_NE (hostModel, nullptr);
    // The default is 0 and the parameter stands at 1, so this is a real change; the check follows
    // at once, with no message loop in between.
    hostModel->setValue (hostModel->getDefaultValue());
    EXPECT_FLOAT_EQ (getNormalised (*core, model), 0.0f) << "the host's write of the default reached the setup";
}

TEST (CoreLegacy, LegacyIdentifiersByLayoutAndVariant)
{
    const struct
    {
        int inputs, outputs;
        bool audioSuite;
        const char* expected;   // empty: the usual identifier stays
    } cases[] {
        { 1, 1, false, "jcaa" }, { 1, 1, true, "jyaa" }, { 2, 2, false, "jcab" }, { 2, 2, true, "jyab" },
        { 1, 2, false, "" }, { 2, 1, true, "" }, { 6, 6, false, "" },
    };

    for (const auto& c : cases)
    {
        const auto id = Core::getLegacyAaxPluginId (c.inputs, c.outputs, c.audioSuite);
        const juce::String expected (c.expected);
        // Packs the four characters with the first in the highest byte: "jcab" becomes 0x6A636162.
        // Layouts other than 1 in, 1 out and 2 in, 2 out expect 0.
        const auto code = expected.isEmpty() ? 0
                                             : (juce::int32) (((juce::uint32) expected[0] << 24) | ((juce::uint32) expected[1] << 16)
                                                              | ((juce::uint32) expected[2] << 8) | (juce::uint32) expected[3]);
        EXPECT_EQ (id, code) << c.inputs << " in, " << c.outputs << " out, offline " << c.audioSuite;
    }
}
