#pragma once

#include "engine/dsp/DolbyChannelStrip.h"
#include "engine/dsp/DryWetMixer.h"
#include "engine/dsp/SmoothedGain.h"
#include "engine/dsp/TableEffect.h"

#include <atomic>

/** The "361" model: a stereo parallel four-band compressor mixed with the dry
    input. Parameters: 0 "Dry", 1 "Vocal Mod", 2 "Compression", 3 "Wet",
    4 "Level".
*/
class Dolby361 : public TableEffect
{
public:
    enum ParameterIndex { dryIndex = 0, vocalModIndex, compressionIndex, wetIndex, levelIndex, numParameters };

    Dolby361();
    ~Dolby361() override = default;

    static const ParameterDescriptor* getDescriptors() noexcept;

    void reset() override;
    void prepare (int numInputs, int numOutputs, float sampleRate) override;
    void process (ChannelBlock* outputs, const ChannelBlock* inputs) override;

    /** The kernels' instruction set: the best this processor runs unless a
        test or benchmark asks for SSE2 (a set it cannot run falls back to SSE2).
    */
    void setInstructionSet (InstructionSet set) noexcept { instructionSet = supportedInstructionSet (set); }
    InstructionSet getInstructionSet() const noexcept { return instructionSet; }

    float getInputGain() const noexcept { return inputGain.load (std::memory_order_relaxed); }
    float getMakeupGain() const noexcept { return makeupGain.load (std::memory_order_relaxed); }
    int getVocalMod() const noexcept { return vocalMod.load (std::memory_order_relaxed); }

    DolbyChannelStrip strips[2];
    SmoothedGain dry, wet, level;
    DryWetMixer mixer { dry, wet, level };

private:
    void applyParameter (int index, float value, float n) override;

    std::atomic<int> vocalMod { 0 };
    std::atomic<float> inputGain { 1.0f };
    std::atomic<float> makeupGain { 1.0f };
    InstructionSet instructionSet = bestInstructionSet();
};
