#include "engine/dsp/DBX180A.h"

#include <cmath>

namespace
{
constexpr ParameterDescriptor dbxDescriptors[DBX180A::numParameters] = {
    { 0, 0.0f, 100.0f, "Dry", "%" },
    { 0, 0.0f, 100.0f, "Wet", "%" },
    { 0, 0.0f, 100.0f, "Compression", "%" },
    { 0, -15.0f, 15.0f, "Level", "dB" },
};
} // namespace

const ParameterDescriptor* DBX180A::getDescriptors() noexcept { return dbxDescriptors; }

DBX180A::DBX180A()
{
    meter.init();
    DBX180A::prepare (1, 1, 44100.0f);
    DBX180A::reset();

    dry.setValue (0.5f);
    wet.setValue (0.5f);
    level.setValue (1.0f);
    dry.snapToTarget();
    wet.snapToTarget();
    level.snapToTarget();
    meter.setMode (1);
}

void DBX180A::reset()
{
    for (auto& strip : strips)
        strip.reset();

    meter.reset();
}

void DBX180A::prepare (int newNumInputs, int newNumOutputs, float sampleRate)
{
    for (auto& strip : strips)
        strip.prepare (sampleRate);

    meter.prepare (sampleRate);
    numInputs = newNumInputs;
    numOutputs = newNumOutputs > 0 ? newNumOutputs : newNumInputs;
}

int DBX180A::getInfo (EffectInfo& info)
{
    info.descriptors = dbxDescriptors;
    info.parameterCount = numParameters;
    info.reservedKind = 6;
    info.reservedFlag = false;
    info.latency = 0;
    return numParameters;
}

float DBX180A::setParameterNormalised (int index, bool convertOnly, float normalised)
{
    return setParameterNormalisedFromTable (dbxDescriptors, numParameters, index, convertOnly, normalised);
}

float DBX180A::setParameter (int index, bool dontApply, float value)
{
    if (index < 0 || index >= numParameters)
        return -1.0f;

    const float n = valueToNormalised (dbxDescriptors[index], value);

    if (dontApply)
        return n;

    switch (index)
    {
        case dryIndex:
            dry.setValue (value / 100.0f);
            break;

        case wetIndex:
            wet.setValue (value / 100.0f);
            break;

        case compressionIndex:
            inputGain.store (std::pow (10.0f, (32.0f * n - 16.0f) / 20.0f), std::memory_order_relaxed);
            outputGain.store (std::pow (10.0f, (9.0f - 18.0f * n) / 20.0f), std::memory_order_relaxed);
            break;

        case levelIndex:
            level.setValue (std::pow (10.0f, value / 20.0f));
            break;

        default:
            break;
    }

    return n;
}

void DBX180A::process (ChannelBlock* outputs, const ChannelBlock* inputs)
{
    level.advance();
    dry.advance();
    wet.advance();

    if (active.load (std::memory_order_relaxed) == 0)
    {
        meter.decayBlock();
        return;
    }

    const float in = inputGain.load (std::memory_order_relaxed);
    const float out = outputGain.load (std::memory_order_relaxed);
    const float wetGain = wet.current * level.current;
    const float dryGain = dry.current * level.current;
    const bool stereo = numOutputs >= 2;

    if (stereo)
        DbxChannelStrip::processPair (strips[0], strips[1], outputs[0].data(), inputs[0].data(),
                                      outputs[1].data(), inputs[1].data(), in, out);
    else
        strips[0].process (outputs[0].data(), inputs[0].data(), in, out);

    multiplyBlock (outputs[0].data(), wetGain);
    meter.processBlock (outputs[0].data());
    accumulateScaledBlock (outputs[0].data(), inputs[0].data(), dryGain);

    if (stereo)
    {
        multiplyBlock (outputs[1].data(), wetGain);
        accumulateScaledBlock (outputs[1].data(), inputs[1].data(), dryGain);
    }
}

float DBX180A::getMeterDb (int)
{
    const float value = meter.getOutput();
    return value < 1e-4f ? -10000.0f : 20.0f * std::log10 (value);
}
