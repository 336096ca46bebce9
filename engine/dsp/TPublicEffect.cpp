/*
 * Fits host buffers of any length to an effect that takes exactly blockSize samples per call.
 * process splits a long host block into pieces, and processPiece sends each one either straight
 * through the effect or through per-channel input queues, which cost one block of delay. Once the
 * queues have been used, directMode keeps later calls on them until reset sets it again, so the
 * delay does not vary with the host's block length. gatherInputs and loadBlock route the main and
 * side inputs.
 */
#include "engine/dsp/TPublicEffect.h"

#include <algorithm>
#include <cstring>

namespace
{
// The output blocks come first in blocks and the input blocks follow, so the effect reads and
// writes separate memory.
constexpr int inputBlockBase = TPublicEffect::maxOutputs;

// A queue-path call holds up to blockSize + count samples, so longer host
// blocks go through in pieces of this many (a multiple of blockSize, so the
// direct path stays available for them).
constexpr int maxPiece = TPublicEffect::queueLength - blockSize;
static_assert (maxPiece % blockSize == 0);
} // namespace

TPublicEffect::TPublicEffect (std::unique_ptr<TEffect> effectToOwn)
    : effect (std::move (effectToOwn)),
      queueStorage (std::make_unique<Queue[]> (maxInputs)),
      blocks (std::make_unique<ChannelBlock[]> (maxOutputs + maxInputs))
{
    for (int k = 0; k < maxInputs; ++k)
        queues[k] = queueStorage[static_cast<size_t> (k)].samples;
}

TPublicEffect::~TPublicEffect() = default;

void TPublicEffect::reset()
{
    effect->reset();
    directMode.store (1, std::memory_order_relaxed);
}

void TPublicEffect::prepare (int newNumInputs, int newNumOutputs, float sampleRate)
{
    numInputs = std::clamp (newNumInputs, 0, maxMainInputs);
    numOutputs = std::clamp (newNumOutputs, 0, maxOutputs);
    // A mono input with two or more outputs is presented to the effect as two inputs; gatherInputs
    // feeds the same host channel to both.
    numEffectInputs = numInputs == 1 && numOutputs >= 2 ? 2 : numInputs;
    effect->prepare (numEffectInputs, numOutputs, sampleRate);
}

float TPublicEffect::setParameter (int index, bool dontApply, float value)
{
    return effect->setParameter (index, dontApply, value);
}

void TPublicEffect::setTempo (float bpm) { effect->setTempo (bpm); }

float TPublicEffect::getMeterDb (int meter) { return effect->getMeterDb (meter); }

void TPublicEffect::setActive (int flag) { effect->setActive (flag); }

int TPublicEffect::getLatency (int hostBlockSize)
{
    EffectInfo info;
    info.latency = 0;
    info.maxBlockSize = 16384;
    effect->getInfo (info);

    const int size = std::max (0, hostBlockSize);
    // With 32-sample blocks, for example, a host size of 48 adds 32 samples. Sizes of 0 and below
    // count as whole blocks and add nothing unless the queues are already in use.
    const bool queued = size % blockSize != 0 || directMode.load (std::memory_order_relaxed) == 0;
    return info.latency + (queued ? blockSize : 0);
}

int TPublicEffect::gatherInputs (float** inputs, const float** channels) const noexcept
{
    int n = 0;
    channels[n++] = inputs[0];

    // A mirrored mono input feeds the second main input as well.
    if (numEffectInputs > 1)
        channels[n++] = numInputs > 1 ? inputs[1] : inputs[0];

    const int sides = std::clamp (numSideInputs.load (std::memory_order_relaxed), 0, maxSideInputs);

    // Host side channels follow the real main inputs but land after the effect's main inputs: mono
    // mirrored to two, with one side input, gives host channels 0, 0, 1.
    for (int s = 0; s < sides; ++s, ++n)
        channels[n] = inputs[numInputs + s];

    return n;
}

void TPublicEffect::loadBlock (int channel, const float* source) noexcept
{
    float* block = blocks[static_cast<size_t> (inputBlockBase + channel)].data();

    if (channel < numEffectInputs)
        addBlocks (block, source, getAntiDenormalNoise().data());
    else
        copyBlock (block, source);
}

void TPublicEffect::runEffect() noexcept
{
    effect->process (blocks.get(), blocks.get() + inputBlockBase);
}

void TPublicEffect::process (float** outputs, float** inputs, int count)
{
    if (numOutputs <= 0)
        return;

    if (numInputs <= 0)
    {
        for (int c = 0; c < numOutputs; ++c)
            std::fill (outputs[c], outputs[c] + std::max (0, count), 0.0f);
        return;
    }

    // The path is chosen for the whole host block; pieces only keep a long
    // block within the queues.
    const bool direct = outputPending == 0 && count % blockSize == 0
                        && directMode.load (std::memory_order_relaxed) != 0;

    for (int offset = 0; offset < count; offset += maxPiece)
        processPiece (outputs, inputs, std::min (maxPiece, count - offset), offset, direct);
}

void TPublicEffect::processPiece (float** outputs, float** inputs, int count, int offset, bool direct)
{
    const float* channels[maxInputs];
    const int numChannels = gatherInputs (inputs, channels);
    const int outs = numOutputs;

    if (direct)
    {
        for (int p = 0; p < count; p += blockSize)
        {
            // All channels are loaded before any output is written, so a host buffer shared by
            // input and output is read before it is overwritten.
            for (int k = 0; k < numChannels; ++k)
                loadBlock (k, channels[k] + offset + p);

            runEffect();

            for (int c = 0; c < outs; ++c)
                copyBlock (outputs[c] + offset + p, blocks[static_cast<size_t> (c)].data());
        }
        return;
    }

    directMode.store (0, std::memory_order_relaxed);

    for (int k = 0; k < numChannels; ++k)
        std::memcpy (queues[k] + inputFill, channels[k] + offset, sizeof (float) * static_cast<size_t> (count));
    inputFill += count;

    // Pending samples are the tail of the last output blocks, so those blocks must stay untouched
    // between calls, and outputPending may change only after the copy.
    const auto deliverPending = [&] (int n, int hostPosition)
    {
        for (int c = 0; c < outs; ++c)
            std::memcpy (outputs[c] + offset + hostPosition,
                         blocks[static_cast<size_t> (c)].data() + (blockSize - outputPending),
                         sizeof (float) * static_cast<size_t> (n));
    };

    // When the two are equal the code below runs instead: it delivers everything, skips the loop
    // and leaves outputPending at 0.
    if (outputPending > count)
    {
        deliverPending (count, 0);
        outputPending -= count;
        return;
    }

    deliverPending (outputPending, 0);

    int h = outputPending;
    int q = 0;

    while (h < count)
    {
        for (int k = 0; k < numChannels; ++k)
            loadBlock (k, queues[k] + q);

        runEffect();

        const int n = std::min (blockSize, count - h);

        for (int c = 0; c < outs; ++c)
            std::memcpy (outputs[c] + offset + h, blocks[static_cast<size_t> (c)].data(),
                         sizeof (float) * static_cast<size_t> (n));

        q += blockSize;
        h += blockSize;
    }

    // The sum inputFill + outputPending is the same after every call. Starting from 32 and 0 with
    // 32-sample blocks, 48 new samples make 80, the loop takes two blocks, and 16 stay queued with
    // 16 pending.
    outputPending = h - count;
    inputFill -= q;

    // The unread rest moves to the front for the next call; source and destination can overlap,
    // hence memmove.
    for (int k = 0; k < numChannels; ++k)
        std::memmove (queues[k], queues[k] + q, sizeof (float) * static_cast<size_t> (inputFill));
}
