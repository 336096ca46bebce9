/*
 * Implements the part of a setup that concrete models share: parameter changes are looked up by
 * address through the subclass and forwarded to its engine, and the stored layouts and rate become
 * an engine prepare. The source and tempo setters only store a value and report whether it
 * differed. A side-chain request reaches the engine through prepareEngine, or through a flag that
 * a running slot consumes at its next block.
 */
#include "framework/core/PluginSetup.h"

#include "framework/params/Parameter.h"

namespace zt
{
namespace
{
// Kind codes of the engine parameter classes.
constexpr int kindEngineContinuous = 2;
constexpr int kindEngineBool = 5;
constexpr int kindEngineDiscrete = 7;
} // namespace

void PluginSetup::Engine::setPosition (double)
{
}

// By default a setup has no tail, whatever the elapsed time; one that rings out must override
// this.
bool PluginSetup::isTailFinished (float)
{
    return true;
}

void PluginSetup::retired()
{
}

// An override that skips this base version must push the value itself, or the engine keeps the old
// one.
int PluginSetup::parameterChanged (const ParameterAddress& address, int flags)
{
    pushParameterToEngine (address);
    return flags;
}

void PluginSetup::pushParameterToEngine (const ParameterAddress& address)
{
    auto* parameter = getParameter (address);
    auto* engine = getEngine();

    if (parameter == nullptr || engine == nullptr)
        return;

    // Only the engine kinds reach the engine; the plain kinds live in the model alone.
    switch (parameter->getKind())
    {
        case kindEngineContinuous:
        case kindEngineDiscrete:
            engine->setParameter (address, parameter->getEngineIndex(), parameter->getPlain());
            break;

        case kindEngineBool:
            engine->setParameter (address, parameter->getEngineIndex(), parameter->getBool() ? 1.0f : 0.0f);
            break;

        default:
            break;
    }
}

juce::String PluginSetup::getParameterName (const ParameterAddress& address)
{
    auto* parameter = getParameter (address);
    return parameter != nullptr ? parameter->getName() : juce::String();
}

float PluginSetup::getParameterNormalised (const ParameterAddress& address)
{
    auto* parameter = getParameter (address);
    return parameter != nullptr ? parameter->getNormalised() : 0.0f;
}

float PluginSetup::getParameterDefaultNormalised (const ParameterAddress& address)
{
    auto* parameter = getParameter (address);
    return parameter != nullptr ? parameter->getDefaultNormalised() : 0.0f;
}

int PluginSetup::getParameterInt (const ParameterAddress& address)
{
    auto* parameter = getParameter (address);
    return parameter != nullptr ? parameter->getInt() : 0;
}

// A new rate alone does not get past the comparison, so after setSampleRate the caller has to run
// prepareEngine itself.
void PluginSetup::setBusesLayout (const juce::AudioProcessor::BusesLayout& layout)
{
    if (inputLayouts == layout.inputBuses && outputLayouts == layout.outputBuses)
        return;

    // Stored before the prepare, which reads its channel counts from these members.
    inputLayouts = layout.inputBuses;
    outputLayouts = layout.outputBuses;
    prepareEngine();
}

void PluginSetup::prepareEngine()
{
    // An unset rate becomes 44100 and others are clamped, so 384000 prepares at 192000; the
    // sampleRate member keeps the original value.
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
    // A request for 2 channels on a mono second bus gives 1, and without a second bus 0.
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
    // Raised after the store, so an audio thread that sees the flag also reads the new request.
    sideChainChanged.store (true);
}
} // namespace zt
