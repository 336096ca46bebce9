#pragma once

#include "engine/dsp/ChannelBlock.h"
#include "engine/dsp/ParameterDescriptor.h"

#include <atomic>

/** What TEffect::getInfo reports about an effect. */
struct EffectInfo
{
    const ParameterDescriptor* descriptors = nullptr;
    int parameterCount = 0;
    int reservedKind = 0;        // 6 in every effect of this engine
    bool reservedFlag = false;
    int latency = 0;             // samples
    int maxBlockSize = 16384;    // preset by the caller, left alone by the effects
};

/** The interface of every effect: prepared for a channel layout and a rate,
    parameters by index in plain or normalised form, and exactly one
    blockSize-sample block per process call.
*/
class TEffect
{
public:
    TEffect() = default;
    virtual ~TEffect() = default;

    TEffect (const TEffect&) = delete;
    TEffect& operator= (const TEffect&) = delete;

    /** Clears the signal state. */
    virtual void reset() = 0;

    virtual void prepare (int numInputs, int numOutputs, float sampleRate);

    /** Fills info and returns its parameter count (0 by default). */
    virtual int getInfo (EffectInfo& info);

    /** Converts along the row's curve and, unless convertOnly, applies the
        value; returns the plain value. Index outside the table: -1.
    */
    virtual float setParameterNormalised (int index, bool convertOnly, float normalised) = 0;

    /** Clamps the value into the row's range and applies it unless dontApply;
        returns the normalised value (-1 by default and for an unknown index).
    */
    virtual float setParameter (int index, bool dontApply, float value);

    virtual void setTempo (float bpm);

    /** One block: output channel c is outputs[c], input channel c inputs[c]. */
    virtual void process (ChannelBlock* outputs, const ChannelBlock* inputs) = 0;

    virtual float getMeterDb (int meter);

    /** On a change of flag, stores it and resets when it has become 1. */
    virtual void setActive (int flag);

    void setOptionA (int value) noexcept { optionA = value; }
    void setOptionB (int value) noexcept { optionB = value; }

    int isActive() const noexcept { return active.load (std::memory_order_relaxed); }
    int getNumInputs() const noexcept { return numInputs; }
    int getNumOutputs() const noexcept { return numOutputs; }

protected:
    std::atomic<int> active { 1 };
    int optionA = 0;
    int optionB = 2;
    int numInputs = 0;
    int numOutputs = 0;
};
