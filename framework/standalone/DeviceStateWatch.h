#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace zt
{

/** Tells the device manager's listeners when the open device's sample rate
    or block size changes under it, as a JACK server's buffer size set from
    outside does: JUCE's devices run on at the new size without a word, so
    what the audio settings show would keep the old values. It looks while
    it lives, on the message thread; changes the manager has announced
    itself are not announced again.
*/
class DeviceStateWatch : private juce::Timer,
                         private juce::ChangeListener
{
public:
    explicit DeviceStateWatch (juce::AudioDeviceManager& managerToWatch, int intervalMs = 200);
    ~DeviceStateWatch() override;

    /** Looks now; true when the device changed unannounced and the
        manager's listeners have been told. */
    bool check();

private:
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void remember();

    juce::AudioDeviceManager& manager;
    juce::AudioIODevice* device = nullptr;
    double sampleRate = 0.0;
    int bufferSize = 0;

    JUCE_DECLARE_NON_COPYABLE (DeviceStateWatch)
};

} // namespace zt
