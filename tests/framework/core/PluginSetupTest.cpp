// What the framework's setup decides on its own: how it prepares its engine
// for a layout and rate, and which of its changes it reports.
#include "tests/framework/core/SetupTestSupport.h"

#include <gtest/gtest.h>

using namespace qs::test;

// Exercises the framework's setup through `FakeSetup` alone, with no slots or core around it.
// Changes go in through the setters, and the fake's recorded fields show what its engine was
// prepared with. The tests also pin down which calls count as a change, since a repeated value
// must neither prepare the engine again nor be reported. The last test covers the ordering of
// parameter addresses.
TEST (PluginSetup, PreparesForTheClampedRateAndTheFirstBuses)
{
    struct Case { float rate; float prepared; };
    // A rate of 0 gives 44100 and not the lower limit of 11025. Other rates are held between 11025
    // and 192000.
    const Case cases[] = { { 0.0f, 44100.0f }, { 8000.0f, 11025.0f }, { 48000.0f, 48000.0f }, { 384000.0f, 192000.0f } };

    for (const auto& c : cases)
    {
        SetupLog log;
        FakeSetup setup (log, 0.0f);
        setup.setSampleRate (c.rate);
        setup.setBusesLayout (stereoLayout());

        EXPECT_EQ (setup.preparedRate, c.prepared) << c.rate;
        EXPECT_EQ (setup.numInputs, 2);
        EXPECT_EQ (setup.numOutputs, 2);
        EXPECT_EQ (setup.sideChainChannels, 0) << "no side-chain bus, so none on any prepare";
    }
}

TEST (PluginSetup, SameLayoutDoesNotPrepareAgain)
{
    SetupLog log;
    FakeSetup setup (log, 0.0f);
    setup.setBusesLayout (stereoLayout());
    setup.setBusesLayout (stereoLayout());
    EXPECT_EQ (setup.prepareCalls, 1);

    auto withSideChain = stereoLayout();
    withSideChain.inputBuses.add (juce::AudioChannelSet::stereo());
    // The main buses are still stereo, but an added input bus makes it a different layout and so
    // prepares again.
    setup.setBusesLayout (withSideChain);
    EXPECT_EQ (setup.prepareCalls, 2);

    // A layout without buses is valid: the engine is prepared once more, with 0 inputs and 0
    // outputs.
    juce::AudioProcessor::BusesLayout none;
    setup.setBusesLayout (none);
    EXPECT_EQ (setup.prepareCalls, 3);
    EXPECT_EQ (setup.numInputs, 0);
    EXPECT_EQ (setup.numOutputs, 0);
}

TEST (PluginSetup, SideChainRequestIsCappedByTheSecondBusAndFlaggedOnChange)
{
    SetupLog log;
    FakeSetup setup (log, 0.0f);
    auto layout = stereoLayout();
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    setup.setBusesLayout (layout);

    setup.setRequestedSideChainChannels (3);
    EXPECT_TRUE (setup.consumeSideChainChanged());
    // Consuming clears the flag, so a second call without a new request answers false.
    EXPECT_FALSE (setup.consumeSideChainChanged());
    EXPECT_EQ (setup.getEffectiveSideChainChannels(), 1);

    // The comparison is with the requested 3, not with the 1 that took effect; otherwise repeating
    // the request would be flagged each time.
    setup.setRequestedSideChainChannels (3);
    EXPECT_FALSE (setup.consumeSideChainChanged()) << "the same request is no change";
}

TEST (PluginSetup, SettersReportWhetherTheyChangedAnything)
{
    SetupLog log;
    FakeSetup setup (log, 0.0f);

    EXPECT_EQ (setup.getBpm(), 120.0f);
    // The qualified call reaches the framework's own setter, which reports a change, instead of a
    // version in the derived class.
    EXPECT_FALSE (setup.zt::PluginSetup::setBpm (120.0f));
    EXPECT_TRUE (setup.zt::PluginSetup::setBpm (90.5f));
    EXPECT_EQ (setup.getBpm(), 90.5f);

    EXPECT_TRUE (setup.setSourcePresetName ("Warm"));
    EXPECT_FALSE (setup.setSourcePresetName ("Warm"));
    EXPECT_TRUE (setup.setSourceBankName ("Factory"));
    EXPECT_TRUE (setup.setSourcePresetId ("12"));
    EXPECT_EQ (setup.getSourcePresetId(), "12");
}

TEST (ParameterAddress, ComparesByEffectIndexThenId)
{
    const zt::ParameterAddress power ("power"), level ("level"), otherEffect (1, "dry");

    EXPECT_EQ (power.getEffectIndex(), 0);
    EXPECT_EQ (power, zt::ParameterAddress (0, "power"));
    EXPECT_NE (power, level);
    EXPECT_TRUE (level < power);
    // "dry" sorts before "power" as text, so this holds only because the effect index is compared
    // first.
    EXPECT_TRUE (power < otherEffect);
    EXPECT_FALSE (otherEffect < power);
}
