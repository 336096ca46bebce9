#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** Stands in for the input-level bar of JUCE's device selector.

    JUCE's bar shows the device manager's input level, which only the audio
    callback moves: with a stopped device, or none chosen, it holds its last
    reading for good, as if signal still came in. This bar shows the same
    level while a device plays and, while none does, lets it fall as silence
    would (the manager's own release of 0.99992 a sample, at the rate the
    device was set to). It finds JUCE's bar below the given component, hides
    it and takes its place, again whenever the selector has rebuilt its
    panel. Drawn by the look-and-feel as JUCE's bar is. Message thread only.
*/
class InputLevelBar : public juce::Component,
                      private juce::Timer
{
public:
    InputLevelBar (juce::AudioDeviceManager& manager, juce::Component& selector);
    ~InputLevelBar() override;

    /** Whether the manager has a device that is open and playing. */
    static bool isAudioRunning (juce::AudioDeviceManager& manager);

    /** JUCE's own input-level bar below root, or null. */
    static juce::Component* findSelectorsBar (juce::Component& root);

    /** The level shown, 0 to 1. */
    float getLevel() const noexcept { return level; }

    /** Takes the place of JUCE's bar (when there is one) and updates the level. */
    void update();

    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override;
    void takePlaceOfSelectorsBar();

    juce::AudioDeviceManager& deviceManager;
    juce::Component& owner;
    juce::AudioDeviceManager::LevelMeter::Ptr managerLevel;
    juce::Component::SafePointer<juce::Component> selectorsBar;
    float level = 0.0f;
    double lastUpdateMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE (InputLevelBar)
};

} // namespace zt
