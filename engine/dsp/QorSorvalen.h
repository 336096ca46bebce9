#pragma once

#include "engine/dsp/DBX180A.h"
#include "engine/dsp/Dolby361.h"
#include "engine/dsp/DryWetMixer.h"
#include "engine/dsp/SmoothedGain.h"
#include "engine/dsp/TableEffect.h"

#include <atomic>
#include <cstdint>
#include <memory>

/** The product's effect: runs the "361" model (model 0) or the "180" model
    (any other model), applies a smoothed output level, carries the power
    switch and reports the "180" model's meter.

    Model and power changes come from the message thread while the audio
    thread processes: they are posted as atomic requests, and process applies
    them at the next block boundary, clearing the model that takes over
    itself, so no model is ever cleared in the middle of a block.
*/
class QorSorvalen : public TableEffect
{
public:
    static constexpr int effectType = 409;

    enum ParameterIndex { modelIndex = 0, dryIndex, wetIndex, vocalModIndex, compressionIndex, levelIndex, numParameters };

    QorSorvalen();
    ~QorSorvalen() override = default;

    void reset() override;
    void prepare (int numInputs, int numOutputs, float sampleRate) override;
    void process (ChannelBlock* outputs, const ChannelBlock* inputs) override;
    float getMeterDb (int meter) override;
    void setActive (int flag) override;

    /** The selected model as last set (0 "361", 1 "180"). */
    int getModel() const noexcept { return static_cast<int> (modelRequest.load (std::memory_order_relaxed) & 1u); }

    Dolby361 dolby;
    DBX180A dbx;
    SmoothedGain level;
    DryWetMixer mixer { level };

private:
    void applyParameter (int index, float value, float n) override;
    void applyRequests() noexcept;

    // Message thread: the last normalised "Wet" and "Compression".
    float wet = 0.5f;
    float compression = 0.5f;

    // Bit 0: the selected model; the rest counts the switches, so a switch
    // away and back between two blocks still clears the model.
    std::atomic<std::uint32_t> modelRequest { 0 };
    // Bit 0: the power flag; the rest counts power-on requests.
    std::atomic<std::uint32_t> powerRequest { 1 };

    // Audio thread: what process has applied.
    int model = 0;
    std::uint32_t appliedModelRequest = 0;
    std::uint32_t appliedPowerRequest = 1;
};

/** A new product effect. */
std::unique_ptr<TEffect> createQorSorvalen();
