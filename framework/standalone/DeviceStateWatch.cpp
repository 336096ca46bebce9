/*
 * Compares the manager's current device, sample rate and block size, on each timer tick, with the
 * values noted last, and sends the manager's change message when one differs.
 */
#include "framework/standalone/DeviceStateWatch.h"

namespace zt
{

DeviceStateWatch::DeviceStateWatch (juce::AudioDeviceManager& managerToWatch, int intervalMs)
    : manager (managerToWatch)
{
    remember();
    manager.addChangeListener (this);
    startTimer (intervalMs);
}

DeviceStateWatch::~DeviceStateWatch()
{
    manager.removeChangeListener (this);
}

void DeviceStateWatch::remember()
{
    device = manager.getCurrentAudioDevice();
    const auto open = device != nullptr && device->isOpen();
    sampleRate = open ? device->getCurrentSampleRate() : 0.0;
    bufferSize = open ? device->getCurrentBufferSizeSamples() : 0;
}

bool DeviceStateWatch::check()
{
    const auto oldDevice = device;
    const auto oldRate = sampleRate;
    const auto oldSize = bufferSize;
    remember();

    if (device == oldDevice && sampleRate == oldRate && bufferSize == oldSize)
        return false;

    // This object listens to the manager too, so the message comes back to changeListenerCallback,
    // which just notes the values again and starts no loop.
    manager.sendChangeMessage();
    return true;
}

void DeviceStateWatch::timerCallback()
{
    check();
}

void DeviceStateWatch::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // What the manager announced its listeners know already.
    remember();
}

} // namespace zt
