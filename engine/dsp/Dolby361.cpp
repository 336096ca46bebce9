/*
 * Turns parameter changes into gains and runs each block through one or two band-compressor strips
 * before mixing it with the input. applyParameter leaves the compression gains and the vocal flag
 * in relaxed atomics, and hands dry, wet and level to smoothed gains. process advances those gains
 * once, scales the input into local blocks, compresses them into the outputs, then blends in the
 * unscaled input.
 */
#include "engine/dsp/Dolby361.h"

namespace
{
constexpr ParameterDescriptor dolbyDescriptors[Dolby361::numParameters] = {
    { 0, 0.0f, 100.0f, "Dry", "%" },
    { 2, 0.0f, 1.0f, "Vocal Mod", nullptr },
    { 0, 0.0f, 100.0f, "Compression", "%" },
    { 0, 0.0f, 100.0f, "Wet", "%" },
    { 0, -15.0f, 15.0f, "Level", "dB" },
};
} // namespace

const ParameterDescriptor* Dolby361::getDescriptors() noexcept { return dolbyDescriptors; }

Dolby361::Dolby361()
    : TableEffect (dolbyDescriptors, numParameters)
{
    Dolby361::prepare (1, 1, 44100.0f);
    Dolby361::reset();

    dry.startAt (0.5f);
    wet.startAt (0.5f);
    level.startAt (1.0f);
}

void Dolby361::reset()
{
    for (auto& strip : strips)
        strip.reset();
}

void Dolby361::prepare (int newNumInputs, int newNumOutputs, float sampleRate)
{
    for (auto& strip : strips)
        strip.prepare (sampleRate);

    storeLayout (newNumInputs, newNumOutputs);
}

void Dolby361::applyParameter (int index, float value, float n)
{
    switch (index)
    {
        case dryIndex:
            dry.setValue (value / 100.0f);
            break;

        case vocalModIndex:
        {
            const int flag = value >= 0.5f ? 1 : 0;
            vocalMod.store (flag, std::memory_order_relaxed);
            // Each strip reads its own copy of the flag, once per block when it sets up the band
            // sum.
            for (auto& strip : strips)
                strip.vocalMod.store (flag, std::memory_order_relaxed);
            break;
        }

        case compressionIndex:
            // At n = 0 the strips are fed at -24 dB and the makeup is +18 dB; at n = 1 these are 0
            // dB and -2 dB, so driving the compressors harder lowers the makeup.
            inputGain.store (decibelsToGain (24.0f * n - 24.0f), std::memory_order_relaxed);
            makeupGain.store (decibelsToGain (18.0f - 20.0f * n), std::memory_order_relaxed);
            break;

        case wetIndex:
            wet.setValue (value / 100.0f);
            break;

        case levelIndex:
            level.setValue (decibelsToGain (value));
            break;

        default:
            break;
    }
}

void Dolby361::process (ChannelBlock* outputs, const ChannelBlock* inputs)
{
    mixer.advance();

    const float in = inputGain.load (std::memory_order_relaxed);
    const float makeup = makeupGain.load (std::memory_order_relaxed);
    const int channels = numOutputs >= 2 ? 2 : 1;

    // The scaled input gets its own blocks because the final mix still needs the inputs at their
    // original level.
    ChannelBlock scaled[2];

    for (int c = 0; c < channels; ++c)
        scaleBlock (scaled[c].data(), inputs[c].data(), in);

    if (channels == 2)
        DolbyChannelStrip::processPair (strips[0], strips[1], outputs[0].data(), scaled[0].data(),
                                        outputs[1].data(), scaled[1].data(), instructionSet);
    else
        strips[0].process (outputs[0].data(), scaled[0].data(), instructionSet);

    // Half the wet gain, because the wet path carries the input as well.
    for (int c = 0; c < channels; ++c)
        mixer.mixWetWithInput (outputs[c].data(), inputs[c].data(), 0.5f, makeup);
}
