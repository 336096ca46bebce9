#pragma once

#include "engine/dsp/DbxChannelStrip.h"
#include "engine/dsp/LevelMeter.h"
#include "engine/dsp/DryWetMixer.h"
#include "engine/dsp/SmoothedGain.h"
#include "engine/dsp/TableEffect.h"

#include <atomic>

/** The "180" model: pre-emphasis and a 2:1 log-domain feedback compressor per
    channel, mixed with the dry input; a mode-1 level meter follows the left
    wet output. Parameters: 0 "Dry", 1 "Wet", 2 "Compression", 3 "Level".
*/
class DBX180A : public TableEffect
{
public:
    enum ParameterIndex { dryIndex = 0, wetIndex, compressionIndex, levelIndex, numParameters };

    DBX180A();
    ~DBX180A() override = default;

    static const ParameterDescriptor* getDescriptors() noexcept;

    void reset() override;
    void prepare (int numInputs, int numOutputs, float sampleRate) override;
    void process (ChannelBlock* outputs, const ChannelBlock* inputs) override;

    /** -10000 below a meter output of 1e-4, else its level in dB. */
    float getMeterDb (int meter) override;

    /** The kernels' instruction set: the best this processor runs unless a
        test or benchmark asks for SSE2 (a set it cannot run falls back to SSE2).
    */
    void setInstructionSet (InstructionSet set) noexcept { instructionSet = supportedInstructionSet (set); }
    InstructionSet getInstructionSet() const noexcept { return instructionSet; }

    float getInputGain() const noexcept { return inputGain.load (std::memory_order_relaxed); }
    float getOutputGain() const noexcept { return outputGain.load (std::memory_order_relaxed); }

    DbxChannelStrip strips[2];
    SmoothedGain dry, wet, level;
    DryWetMixer mixer { dry, wet, level };
    LevelMeter meter;

private:
    void applyParameter (int index, float value, float n) override;

    std::atomic<float> inputGain { 1.0f };
    std::atomic<float> outputGain { 1.0f };
    InstructionSet instructionSet = bestInstructionSet();
};
