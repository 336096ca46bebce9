#pragma once

#include "engine/dsp/TEffect.h"

#include <atomic>
#include <memory>

/** Adapts one TEffect to host buffers of any length. Host blocks that are a
    multiple of blockSize run straight through; any other block switches to
    input queues with blockSize samples of delay until the next reset. Main
    inputs get the anti-denormal noise block added.

    A mono input that feeds two or more outputs reaches the effect on both
    of its main inputs: an effect makes its second output from its second
    input, and a block nobody fills would replay whatever it last held.

    All storage is allocated at construction; process neither allocates nor
    locks. Channel counts beyond the fixed storage are clamped in prepare, and
    host blocks longer than the queues are processed in consecutive pieces.
*/
class TPublicEffect
{
public:
    static constexpr int maxMainInputs = 2;
    static constexpr int maxSideInputs = 2;
    static constexpr int maxInputs = maxMainInputs + maxSideInputs;
    static constexpr int maxOutputs = 8;
    static constexpr int queueLength = 24576;

    explicit TPublicEffect (std::unique_ptr<TEffect> effect);
    virtual ~TPublicEffect();

    TPublicEffect (const TPublicEffect&) = delete;
    TPublicEffect& operator= (const TPublicEffect&) = delete;

    /** Resets the effect and returns to the direct path; queued and pending
        samples stay.
    */
    void reset();

    /** numInputs is clamped to 0..2 and numOutputs to 0..8; the effect is
        prepared for two inputs when one feeds two or more outputs. */
    void prepare (int numInputs, int numOutputs, float sampleRate);

    float setParameter (int index, bool dontApply, float value);
    void setTempo (float bpm);
    float getMeterDb (int meter);
    void setActive (int flag);

    /** 0, or blockSize when the host block size is not a multiple of it or the
        queues are in use.
    */
    int getLatency (int hostBlockSize);

    /** outputs holds numOutputs channels; inputs numInputs main channels then
        numSideInputs side channels.
    */
    void process (float** outputs, float** inputs, int count);

    TEffect* getEffect() const noexcept { return effect.get(); }

    int getNumInputs() const noexcept { return numInputs; }
    /** The main inputs the effect is prepared for: the host's, or two for a mirrored mono input. */
    int getNumEffectInputs() const noexcept { return numEffectInputs; }
    int getNumOutputs() const noexcept { return numOutputs; }
    int getInputFill() const noexcept { return inputFill; }
    int getOutputPending() const noexcept { return outputPending; }
    bool isDirectMode() const noexcept { return directMode.load (std::memory_order_relaxed) != 0; }

    /** Side-chain channels after the main inputs; read as 0..2. */
    std::atomic<int> numSideInputs { 0 };

    void setNumSideInputs (int n) noexcept { numSideInputs.store (n, std::memory_order_relaxed); }

private:
    void processPiece (float** outputs, float** inputs, int count, int offset, bool direct);
    int gatherInputs (float** inputs, const float** channels) const noexcept;
    void loadBlock (int channel, const float* source) noexcept;
    void runEffect() noexcept;

    std::unique_ptr<TEffect> effect;
    int numInputs = 2;
    int numEffectInputs = 2;
    int numOutputs = 2;
    int inputFill = blockSize;
    int outputPending = 0;
    struct alignas (16) Queue
    {
        float samples[queueLength];
    };

    std::unique_ptr<Queue[]> queueStorage;
    float* queues[maxInputs] {};
    std::unique_ptr<ChannelBlock[]> blocks;   // 0..7 effect outputs, 8..11 effect inputs
    std::atomic<int> directMode { 1 };
};
