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
    : TableEffect (dbxDescriptors, numParameters)
{
    meter.init();
    DBX180A::prepare (1, 1, 44100.0f);
    DBX180A::reset();

    dry.startAt (0.5f);
    wet.startAt (0.5f);
    level.startAt (1.0f);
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
    storeLayout (newNumInputs, newNumOutputs);
}

void DBX180A::applyParameter (int index, float value, float n)
{
    switch (index)
    {
        case dryIndex:
            dry.setValue (value / 100.0f);
            break;

        case wetIndex:
            wet.setValue (value / 100.0f);
            break;

        case compressionIndex:
            // n = 0 gives -16 dB in and +9 dB out, 0.5 gives 0 dB for both, and 1 gives +16 and -9
            // dB, so more drive comes with less output.
            inputGain.store (decibelsToGain (32.0f * n - 16.0f), std::memory_order_relaxed);
            outputGain.store (decibelsToGain (9.0f - 18.0f * n), std::memory_order_relaxed);
            break;

        case levelIndex:
            level.setValue (decibelsToGain (value));
            break;

        default:
            break;
    }
}

void DBX180A::process (ChannelBlock* outputs, const ChannelBlock* inputs)
{
    mixer.advance();

    if (active.load (std::memory_order_relaxed) == 0)
    {
        meter.decayBlock();
        return;
    }

    const float in = inputGain.load (std::memory_order_relaxed);
    const float out = outputGain.load (std::memory_order_relaxed);
    const bool stereo = numOutputs >= 2;

    if (stereo)
        DbxChannelStrip::processPair (strips[0], strips[1], outputs[0].data(), inputs[0].data(),
                                      outputs[1].data(), inputs[1].data(), in, out, instructionSet);
    else
        strips[0].process (outputs[0].data(), inputs[0].data(), in, out, instructionSet);

    mixer.scaleWet (outputs[0].data());
    meter.processBlock (outputs[0].data());
    mixer.addDry (outputs[0].data(), inputs[0].data());

    if (stereo)
    {
        mixer.scaleWet (outputs[1].data());
        mixer.addDry (outputs[1].data(), inputs[1].data());
    }
}

float DBX180A::getMeterDb (int)
{
    const float value = meter.getOutput();
    // The floor of 1e-4 is -80 dB and keeps log10 away from 0; a value of 0.5 reads about -6 dB.
    return value < 1e-4f ? -10000.0f : 20.0f * std::log10 (value);
}
