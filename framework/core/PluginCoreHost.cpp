// What the host asks of the core besides audio: its name and programs, MIDI,
// the vendor call, and the state blobs it gets and hands over.

#include "framework/core/PluginCore.h"

#include "ProductIdentity.h"

namespace zt
{
juce::pointer_sized_int PluginCore::handleVstManufacturerSpecific (juce::int32, juce::pointer_sized_int, void*, float)
{
    return 0;
}

const juce::String PluginCore::getName() const
{
    return identity::product;
}

int PluginCore::getNumPrograms()
{
    return 1;
}

void PluginCore::setCurrentProgram (int)
{
}

int PluginCore::getCurrentProgram()
{
    return 0;
}

void PluginCore::changeProgramName (int, const juce::String&)
{
}

const juce::String PluginCore::getProgramName (int)
{
    return {};
}

bool PluginCore::acceptsMidi() const
{
    return true;
}

bool PluginCore::producesMidi() const
{
    return false;
}

bool PluginCore::handleMidiMessage (const juce::MidiMessage&)
{
    return false;
}

void PluginCore::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 1)
        return;

    hostEvents.postStateInformation (data, sizeInBytes);
}

void PluginCore::getStateInformation (juce::MemoryBlock& destData)
{
    saveStateToBinary (hostStateMode, destData);
}

void PluginCore::handleHostMidiMessage (const juce::MidiMessage& message)
{
    handleMidiMessage (message);
}

void PluginCore::handleHostSetStateInformation (const juce::MemoryBlock& state)
{
    // The host has no channel for an error.
    loadStateFromBinary (state.getData(), state.getSize(), hostStateMode);
}
} // namespace zt
