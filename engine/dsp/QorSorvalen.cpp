/*
 * Runs the selected one of two models on each block and scales its output by the smoothed level,
 * or copies the input through when the power is off. Model and power changes are posted as counted
 * requests, which process picks up in applyRequests before it touches any audio. Both models are
 * prepared together and get their parameters whether selected or not, so a switch needs only a
 * reset.
 */
#include "engine/dsp/QorSorvalen.h"

#include <cmath>

std::unique_ptr<TEffect> createQorSorvalen()
{
    return std::make_unique<QorSorvalen>();
}

QorSorvalen::QorSorvalen()
    : TableEffect (getParameterDescriptors (effectType), numParameters)
{
    level.startAt (1.0f);
    QorSorvalen::prepare (1, 1, 44100.0f);
    QorSorvalen::reset();
}

void QorSorvalen::reset()
{
    dolby.reset();
    dbx.reset();
}

void QorSorvalen::prepare (int newNumInputs, int newNumOutputs, float sampleRate)
{
    dolby.prepare (newNumInputs, newNumOutputs, sampleRate);
    dbx.prepare (newNumInputs, newNumOutputs, sampleRate);
    numInputs = newNumInputs;
    numOutputs = newNumOutputs;
}

void QorSorvalen::applyParameter (int index, float value, float n)
{
    const auto setDolbyWet = [this]
    {
        // The "361" wet level depends on both parameters, so a change of either recomputes it:
        // with compression and wet at 0.5 it is (0.3 + 0.3) * 0.25 = 0.15. The "180" model takes
        // the plain square, 0.25.
        dolby.setParameterNormalised (Dolby361::wetIndex, false, (0.6f * compression + 0.3f) * (wet * wet));
    };

    switch (index)
    {
        case modelIndex:
        {
            const auto bit = static_cast<std::uint32_t> (static_cast<int> (value) != 0 ? 1 : 0);
            const auto request = modelRequest.load (std::memory_order_relaxed);

            // Switching from model 0 to 1 and back takes the request from 0 to 3 to 4, which still
            // differs from the applied 0. Load and store are separate steps, so only one thread
            // may post.
            if ((request & 1u) != bit)
                modelRequest.store ((((request >> 1) + 1u) << 1) | bit, std::memory_order_release);
            break;
        }

        case dryIndex:
            dolby.setParameterNormalised (Dolby361::dryIndex, false, n * n);
            dbx.setParameterNormalised (DBX180A::dryIndex, false, n * n);
            break;

        case wetIndex:
            wet = n;
            setDolbyWet();
            dbx.setParameterNormalised (DBX180A::wetIndex, false, n * n);
            break;

        case vocalModIndex:
            dolby.setParameter (Dolby361::vocalModIndex, false, value >= 0.5f ? 1.0f : 0.0f);
            break;

        case compressionIndex:
            compression = n;
            dolby.setParameterNormalised (Dolby361::compressionIndex, false, n);
            setDolbyWet();
            break;

        case levelIndex:
            level.setValue (decibelsToGain (value));
            break;

        default:
            break;
    }
}

void QorSorvalen::setActive (int flag)
{
    active.store (flag, std::memory_order_relaxed);

    const auto request = powerRequest.load (std::memory_order_relaxed);
    const auto bit = static_cast<std::uint32_t> (flag != 0 ? 1 : 0);

    if ((request & 1u) == bit)
        return;

    // Only power-ons raise the count: off and on again goes from 1 to 0 to 3, while a lone switch
    // off leaves the count alone, so applyRequests resets nothing.
    const std::uint32_t powerOns = (request >> 1) + bit;
    powerRequest.store ((powerOns << 1) | bit, std::memory_order_release);
}

void QorSorvalen::applyRequests() noexcept
{
    const auto power = powerRequest.load (std::memory_order_acquire);

    if (power != appliedPowerRequest)
    {
        // The "180" model resets on every power-on, also one that was
        // followed by another switch before this block.
        const bool poweredOn = (power >> 1) != (appliedPowerRequest >> 1);
        dbx.setActive (static_cast<int> (power & 1u));

        if (poweredOn)
            dbx.reset();

        appliedPowerRequest = power;
    }

    const auto request = modelRequest.load (std::memory_order_acquire);

    if (request != appliedModelRequest)
    {
        model = static_cast<int> (request & 1u);

        if (model == 0)
            dolby.reset();
        else
            dbx.reset();

        appliedModelRequest = request;
    }
}

void QorSorvalen::process (ChannelBlock* outputs, const ChannelBlock* inputs)
{
    applyRequests();

    const int channels = numInputs;

    if ((appliedPowerRequest & 1u) != 0)
    {
        // Advanced once per block and only while powered on, so the mixer takes no step during
        // bypass.
        mixer.advance();

        if (model != 0)
            dbx.process (outputs, inputs);
        else
            dolby.process (outputs, inputs);

        mixer.scaleByLevel (outputs[0].data());

        if (channels >= 2)
            mixer.scaleByLevel (outputs[1].data());
    }
    else
    {
        // The "180" model is still called after being told it is off, whichever model is selected.
        // The copy must come second, because it replaces whatever the model wrote to the outputs.
        dbx.process (outputs, inputs);

        for (int c = 0; c < channels; ++c)
            copyBlock (outputs[c].data(), inputs[c].data());
    }
}

float QorSorvalen::getMeterDb (int meter)
{
    return dbx.getMeterDb (meter);
}
