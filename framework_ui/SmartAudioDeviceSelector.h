#pragma once

#include "framework_ui/DummyChangeListener.h"
#include "framework_ui/InputLevelBar.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace zt
{

/** JUCE's audio device selector that keeps its height fitted to its children.

    JUCE's selector lays its children out and sets a height of its own in
    resized(), and rebuilds its controls on the device manager's broadcasts
    (so a JACK server that goes away still rebuilds the panel). This class
    keeps all of that and fits the height after every layout: the layout
    always gets the room the owner last gave (the dialog's 450 pixels), then
    the height becomes the fitted one.
*/
class SmartAudioDeviceSelector : public juce::AudioDeviceSelectorComponent,
                                 private DummyChangeListener
{
public:
    SmartAudioDeviceSelector (juce::AudioDeviceManager& manager,
                              int minInputChannels, int maxInputChannels,
                              int minOutputChannels, int maxOutputChannels,
                              bool showMidiInputOptions, bool showMidiOutputSelector,
                              bool showChannelsAsStereoPairs, bool hideAdvancedOptionsWithButton);
    ~SmartAudioDeviceSelector() override;

    /** Fits the height to the children now. */
    void fitHeightToChildren();

    void resized() override;

    /** The lowest bottom edge of the children (at least 100) plus their
        highest top edge (at most 100). */
    static int fittedHeight (const juce::Array<juce::Rectangle<int>>& childBounds);

private:
    void changeBroadcastReceived (juce::ChangeBroadcaster*) override;
    int heightOfChildren() const;

    // In place of JUCE's input-level bar, which stays lit while no device plays.
    InputLevelBar inputLevelBar { deviceManager, *this };

    int layoutRoom = 0;
    int lastFittedHeight = -1;
    bool insideLayout = false;

    JUCE_DECLARE_NON_COPYABLE (SmartAudioDeviceSelector)
};

} // namespace zt
