#include "framework_ui/SmartAudioDeviceSelector.h"

namespace zt
{

SmartAudioDeviceSelector::SmartAudioDeviceSelector (juce::AudioDeviceManager& manager,
                                                    int minInputs, int maxInputs, int minOutputs, int maxOutputs,
                                                    bool showMidiInputs, bool showMidiOutput,
                                                    bool stereoPairs, bool hideAdvanced)
    : juce::AudioDeviceSelectorComponent (manager, minInputs, maxInputs, minOutputs, maxOutputs,
                                          showMidiInputs, showMidiOutput, stereoPairs, hideAdvanced)
{
    // JUCE's selector is a change listener too: name the base that is ours.
    deviceManager.addChangeListener (static_cast<DummyChangeListener*> (this));
    fitHeightToChildren();
}

SmartAudioDeviceSelector::~SmartAudioDeviceSelector()
{
    deviceManager.removeChangeListener (static_cast<DummyChangeListener*> (this));
}

int SmartAudioDeviceSelector::fittedHeight (const juce::Array<juce::Rectangle<int>>& childBounds)
{
    auto lowestBottom = 100;
    auto highestTop = 100;

    for (const auto& bounds : childBounds)
    {
        lowestBottom = juce::jmax (lowestBottom, bounds.getBottom());
        highestTop = juce::jmin (highestTop, bounds.getY());
    }

    return lowestBottom + highestTop;
}

int SmartAudioDeviceSelector::heightOfChildren() const
{
    juce::Array<juce::Rectangle<int>> bounds;

    for (auto* child : getChildren())
        bounds.add (child->getBounds());

    return fittedHeight (bounds);
}

void SmartAudioDeviceSelector::fitHeightToChildren()
{
    lastFittedHeight = heightOfChildren();
    setSize (getWidth(), lastFittedHeight);
}

void SmartAudioDeviceSelector::resized()
{
    // The size changes made below call back in here; the outer call has laid out.
    if (insideLayout)
        return;

    const juce::ScopedValueSetter<bool> guard (insideLayout, true);

    // A height other than the fitted one comes from the owner: it is the room
    // the layout may fill (JUCE's list of MIDI inputs grows into it).
    if (getHeight() != lastFittedHeight)
        layoutRoom = getHeight();

    setSize (getWidth(), layoutRoom);
    juce::AudioDeviceSelectorComponent::resized();
    fitHeightToChildren();
}

void SmartAudioDeviceSelector::changeBroadcastReceived (juce::ChangeBroadcaster*)
{
    fitHeightToChildren();
}

} // namespace zt
