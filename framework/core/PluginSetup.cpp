#include "framework/core/PluginSetup.h"

namespace zt
{
void PluginSetup::Engine::setPosition (double)
{
}

bool PluginSetup::isTailFinished (float)
{
    return true;
}

void PluginSetup::retired()
{
}

int PluginSetup::parameterChanged (const ParameterAddress& address, int flags)
{
    pushParameterToEngine (address);
    return flags;
}

void PluginSetup::setBusesLayout (const juce::AudioProcessor::BusesLayout& layout)
{
    if (inputLayouts == layout.inputBuses && outputLayouts == layout.outputBuses)
        return;

    inputLayouts = layout.inputBuses;
    outputLayouts = layout.outputBuses;
    prepareEngine();
}

void PluginSetup::prepareEngine()
{
    const float rate = sampleRate == 0.0f ? 44100.0f : juce::jlimit (11025.0f, 192000.0f, sampleRate);
    const int numInputs = inputLayouts.isEmpty() ? 0 : inputLayouts.getReference (0).size();
    const int numOutputs = outputLayouts.isEmpty() ? 0 : outputLayouts.getReference (0).size();

    if (auto* engine = getEngine())
    {
        engine->prepare (numInputs, numOutputs, rate);
        engine->setSideChainChannels (getEffectiveSideChainChannels());
    }
}

int PluginSetup::getEffectiveSideChainChannels() const
{
    const int available = inputLayouts.size() >= 2 ? inputLayouts.getReference (1).size() : 0;
    return juce::jmin (requestedSideChainChannels, available);
}

bool PluginSetup::setSourceBankName (const juce::String& name)
{
    if (sourceBankName == name)
        return false;

    sourceBankName = name;
    return true;
}

bool PluginSetup::setSourcePresetName (const juce::String& name)
{
    if (sourcePresetName == name)
        return false;

    sourcePresetName = name;
    return true;
}

bool PluginSetup::setSourcePresetId (const juce::String& id)
{
    if (sourcePresetId == id)
        return false;

    sourcePresetId = id;
    return true;
}

bool PluginSetup::setBpm (float newBpm)
{
    if (bpm == newBpm)
        return false;

    bpm = newBpm;
    return true;
}

void PluginSetup::setRequestedSideChainChannels (int numChannels)
{
    if (requestedSideChainChannels == numChannels)
        return;

    requestedSideChainChannels = numChannels;
    sideChainChanged.store (true);
}
} // namespace zt
// Parameter access.
namespace zt {
void PluginSetup::pushParameterToEngine (const ParameterAddress&) {}
juce::String PluginSetup::getParameterName (const ParameterAddress&) { return {}; }
float PluginSetup::getParameterNormalised (const ParameterAddress&) { return 0; }
float PluginSetup::getParameterDefaultNormalised (const ParameterAddress&) { return 0; }
int PluginSetup::getParameterInt (const ParameterAddress&) { return 0; }
}
