// The "180" meter as a user watches it when the audio stops under the
// program: it must not go on showing sound that no longer flows.
#include "tests/e2e/StandaloneEndToEnd.h"

using namespace qs::e2e;

// Lit by a tone, the meter falls once the JACK server has stopped in the
// middle of it (as it falls on silence), and moves again when the server is
// back and the device has reopened by itself.
TEST_F (StandaloneEndToEnd, TheMeterFallsWhenTheJackServerStopsAndMovesAgainWhenItIsBack)
{
    const auto meterFrames = loadMeterFrames();
    ASSERT_EQ (meterFrames.size(), 23u);

    ASSERT_NO_FATAL_FAILURE (prepareSettings ({}));
    ASSERT_NO_FATAL_FAILURE (startApplication (1));
    probe->click (onScreen (modelSwitchCentre));

    const auto lightWithTone = [&] (int timeoutMs)
    {
        return waitUntil ([&] { return meterFrame (meterFrames) > 5; }, timeoutMs);
    };

    {
        // The tone still plays when the server goes: the last reading the
        // meter had is the tone's.
        juce::AudioBuffer<float> recorded;
        const auto tone = makeTone (30.0, 0.5f);
        std::thread player ([&] { loop->playAndRecord (tone, recorded, 12000); });
        const auto lit = lightWithTone (10000);
        EXPECT_TRUE (lit) << "the tone does not light the meter";

        if (lit)
            jackServer.reset();

        player.join();
    }

    ASSERT_EQ (jackServer, nullptr);
    loop.reset();
    EXPECT_TRUE (waitUntil ([&] { return meterFrame (meterFrames) == 0; }, 15000))
        << "the meter stays lit without audio, at frame " << meterFrame (meterFrames);
    EXPECT_TRUE (application->isRunning());

    ASSERT_NO_FATAL_FAILURE (startJackServer());
    ASSERT_NO_FATAL_FAILURE (connectApplication());

    {
        juce::AudioBuffer<float> recorded;
        const auto tone = makeTone (20.0, 0.5f);
        std::thread player ([&] { loop->playAndRecord (tone, recorded, 8000); });
        EXPECT_TRUE (lightWithTone (8000)) << "the meter does not move when the audio is back";
        player.join();
    }

    EXPECT_TRUE (waitUntil ([&] { return meterFrame (meterFrames) == 0; }, 15000)) << "the meter does not fall at silence";
    ASSERT_NO_FATAL_FAILURE (quitApplication());
}
