/*
 * Tests the input-level bar against a fake audio device whose callback runs when the test calls
 * play, so the level depends on no hardware or real audio thread. The fake type is registered with
 * a real device manager, which starts the device; play then pushes one block through the callback
 * the manager installed. The test finds the bar by walking the component tree, feeds it input,
 * stops the device in two different ways and watches the level fall while the message loop runs.
 * Each round ends with a restart, so the next one begins with a playing device.
 */
#include "framework_ui/InputLevelBar.h"
#include "framework_ui/SmartAudioDeviceSelector.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
/** A device that plays only when the test calls it back, as an audio thread would. */
class ManualDevice : public juce::AudioIODevice
{
public:
    ManualDevice() : juce::AudioIODevice ("manual", "Test") {}

    juce::StringArray getOutputChannelNames() override { return { "1", "2" }; }
    juce::StringArray getInputChannelNames() override { return { "1", "2" }; }
    juce::Array<double> getAvailableSampleRates() override { return { 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 512 }; }
    int getDefaultBufferSize() override { return 512; }
    // JUCE reads an empty string as success, so opening cannot fail. The requested channels, rate
    // and block size are ignored, as the getters report fixed ones.
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override { opened = true; return {}; }
    // Stopping first clears the callback, so a device that has been closed does not report itself
    // as playing.
    void close() override { stop(); opened = false; }
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback* newCallback) override { callback = newCallback; }
    void stop() override { callback = nullptr; }
    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return 512; }
    double getCurrentSampleRate() override { return 48000.0; }
    int getCurrentBitDepth() override { return 32; }
    // A bit mask: 3 is binary 11, so channels 0 and 1 are active. That matches the two names
    // listed and the two buffers play hands over.
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override { return 3; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    /** One block of the given input level through the device manager. */
    void play (float input)
    {
        std::vector<float> in (512, input), out[2] { std::vector<float> (512), std::vector<float> (512) };
        const float* inputs[] = { in.data(), in.data() };
        float* outputs[] = { out[0].data(), out[1].data() };

        // After stop there is no callback, and a call to play then does nothing.
        if (callback != nullptr)
            callback->audioDeviceIOCallbackWithContext (inputs, 2, outputs, 2, 512, {});
    }

private:
    bool opened = false;
    juce::AudioIODeviceCallback* callback = nullptr;
};

class ManualDeviceType : public juce::AudioIODeviceType
{
public:
    ManualDeviceType() : juce::AudioIODeviceType ("Test") {}

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool) const override { return { "manual" }; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool) const override { return device != nullptr ? 0 : -1; }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    // The caller owns the returned device, as JUCE requires. Each call makes a new one, so a
    // reference to an earlier device must not be kept across a close and restart.
    juce::AudioIODevice* createDevice (const juce::String&, const juce::String&) override { return new ManualDevice(); }
};

// Needs a current device, and one of this type: the cast result is dereferenced unchecked. It
// looks the device up on each call because a restart creates another.
ManualDevice& deviceOf (juce::AudioDeviceManager& manager)
{
    return *dynamic_cast<ManualDevice*> (manager.getCurrentAudioDevice());
}

// Searches depth first: a child is tested before its descendants, and its whole subtree before the
// next sibling. The root itself is not tested, and null means no match.
template <typename Type>
Type* findChild (juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (auto* typed = dynamic_cast<Type*> (child))
            return typed;

        if (auto* found = findChild<Type> (*child))
            return found;
    }

    return nullptr;
}
} // namespace

// The input-level bar of the audio settings shows the device's input while
// it plays, holds it while a playing device does not call back (that is the
// audio thread's to move), and falls as on silence once no device plays: a
// stopped one, or none chosen. It sits where JUCE's own bar was, now hidden.
TEST (InputLevelBar, ShowsThePlayingInputAndFallsAsOnSilenceWhenNoDevicePlays)
{
    juce::AudioDeviceManager manager;
    manager.addAudioDeviceType (std::make_unique<ManualDeviceType>());
    manager.setCurrentAudioDeviceType ("Test", true);
    // Two inputs, two outputs and no saved state. An empty result means that the device opened
    // without an error.
    ASSERT_TRUE (manager.initialise (2, 2, nullptr, true).isEmpty());
    ASSERT_TRUE (zt::InputLevelBar::isAudioRunning (manager));

    zt::SmartAudioDeviceSelector selector (manager, 1, 2, 1, 2, false, false, false, false);
    selector.setSize (500, 450);
    qs::test::runMessageLoopFor (100);

    auto* bar = findChild<zt::InputLevelBar> (selector);
    auto* juceBar = zt::InputLevelBar::findSelectorsBar (selector);
    ASSERT_NE (bar, nullptr);
    ASSERT_NE (juceBar, nullptr) << "JUCE's selector has no input-level bar to stand in for";
    EXPECT_FALSE (juceBar->isVisible());
    EXPECT_TRUE (bar->isVisible());
    EXPECT_EQ (bar->getBounds(), juceBar->getBounds());
    EXPECT_FALSE (bar->getBounds().isEmpty());

    // Two ways to have no playing device: the first leaves it open without a callback, the second
    // removes it from the manager.
    const std::function<void()> stops[] = { [&] { deviceOf (manager).stop(); }, [&] { manager.closeAudioDevice(); } };

    for (const auto& stop : stops)
    {
        // Calling update by hand reads the level right after the single block. No further block
        // arrives during the 300 ms that follow, so the level has to hold.
        deviceOf (manager).play (0.5f);
        bar->update();
        EXPECT_NEAR (bar->getLevel(), 0.5f, 1.0e-3f);
        qs::test::runMessageLoopFor (300);
        EXPECT_NEAR (bar->getLevel(), 0.5f, 1.0e-3f) << "a playing device's level is its own";

        stop();
        ASSERT_FALSE (zt::InputLevelBar::isAudioRunning (manager));

        // Silence takes 0.5 to nothing in ln (0.002) / ln (0.99992) samples
        // (1.6 s at 48 kHz), through the levels between.
        const auto stopped = juce::Time::getMillisecondCounterHiRes();
        // Collects the distinct levels seen on the way down. A sudden drop would leave about two,
        // 0.5 and 0, which the check for more than ten rules out.
        std::set<float> levels;
        EXPECT_TRUE (qs::test::runMessageLoopUntil ([&]
        {
            levels.insert (bar->getLevel());
            return bar->getLevel() == 0.0f;
        }, 10000)) << "the bar stays lit without audio";

        // The bound lies about 0.3 s below the computed 1.6 s, to allow for timing jitter.
        EXPECT_GT (juce::Time::getMillisecondCounterHiRes() - stopped, 1300.0);
        EXPECT_GT (levels.size(), 10u) << "it falls, it does not jump";

        // After the first way of stopping, the device is still there, and JUCE restarts the last
        // device only when there is no current one. Closing it brings both rounds to the same
        // state.
        manager.closeAudioDevice();
        manager.restartLastAudioDevice();
        ASSERT_TRUE (zt::InputLevelBar::isAudioRunning (manager));
        qs::test::runMessageLoopFor (100);
        // The earlier pointer may belong to a panel that no longer exists, so the bar is looked up
        // again before its next use.
        bar = findChild<zt::InputLevelBar> (selector);
        ASSERT_NE (bar, nullptr);
        EXPECT_TRUE (bar->isVisible()) << "in the rebuilt panel too";
    }
}
