#pragma once

// What a host does with the product's processor, in process: an installation
// in the staged data with a temporary user folder, the processor from the
// product factory, bus layouts, sub-blocks with automation between them, an
// audio thread beside the message loop, and the checks on every output sample.
#include "framework/core/HostEventsReceiver.h"
#include "framework/core/PluginFactories.h"
#include "framework/resources/PlatformFolders.h"
#include "framework/util/MessageThread.h"
#include "tests/support/LockCounter.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace qs::test
{
/** The staged product data as the system folder and an empty temporary user
    folder, for as long as it lives. */
class ProductInstallation
{
public:
    ProductInstallation()
        : override (userBase.getFolder(), juce::File (QS_STAGE_DIR "/share"))
    {
    }

private:
    TemporaryFolder userBase { "qs_conformance" };
    zt::PlatformFolders::ScopedOverride override;
};

/** The processor a host gets from the product factory. */
inline std::unique_ptr<juce::AudioProcessor> createHostProcessor()
{
    return std::unique_ptr<juce::AudioProcessor> (createPluginFilter());
}

inline const juce::StringArray& hostParameterIds()
{
    static const juce::StringArray ids { "qapower", "qamodel", "qadry", "qawet", "qavocal_mod", "qacompression", "qalevel" };
    return ids;
}

/** The host parameters by their ids, in the order of hostParameterIds; fails the test when one is missing. */
inline std::vector<juce::AudioProcessorParameter*> findHostParameters (juce::AudioProcessor& processor)
{
    std::vector<juce::AudioProcessorParameter*> found;

    for (const auto& id : hostParameterIds())
    {
        juce::AudioProcessorParameter* match = nullptr;

        for (auto* parameter : processor.getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter); withId != nullptr && withId->getParameterID() == id)
                match = parameter;

        if (match == nullptr)
            ADD_FAILURE() << "no host parameter " << id;
        else
            found.push_back (match);
    }

    return found;
}

inline juce::AudioProcessor::BusesLayout makeLayout (int numInputs, int numOutputs)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numInputs));
    layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numOutputs));
    return layout;
}

/** Sets the layout and prepares, in the order a plug-in wrapper does. */
inline bool prepareHost (juce::AudioProcessor& processor, const juce::AudioProcessor::BusesLayout& layout,
                         double sampleRate, int maximumBlockSize)
{
    if (! processor.setBusesLayout (layout))
        return false;

    processor.setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    processor.prepareToPlay (sampleRate, maximumBlockSize);
    return true;
}

/** What was seen in the output and inside processBlock. */
struct OutputReport
{
    long nonFinite = 0, subnormal = 0, outOfBound = 0;
    float peak = 0.0f;
    long allocations = 0, locks = 0;
    long oversizeAllocations = 0;   // in blocks longer than the core preallocates for
    long blocks = 0;
    // Host parameter writes made off the message thread, as from an audio thread.
    long automationAllocations = 0, automationLocks = 0;
    long audioThreadAutomationWrites = 0;
};

/** A sane bound on |output| for inputs in [-1, 1], from the effect. The dry
    path is at most unity. The "361" wet path leaves its final clipper at |1|
    and is mixed at a gain of at most 0.3 x (+18 dB makeup) = 2.4. The "180"
    wet path is a compressor: its output follows the loudness of the signal,
    about 2 at most once settled, and after a reset (power on, model change)
    its gain starts from the envelope floor's cap for a few milliseconds. The
    output level adds at most +15 dB (5.6). So the loudest settled output is
    about (1 + 2.4) x 5.6 = 19; twice the settled worst case leaves room for
    the reset overshoot and still flags anything that has run away. */
constexpr float outputBound = 38.0f;

inline void checkOutput (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, OutputReport& report)
{
    for (int channel = 0; channel < numChannels; ++channel)
    {
        const float* data = buffer.getReadPointer (channel);

        for (int i = 0; i < numSamples; ++i)
        {
            const float y = data[i];

            if (! std::isfinite (y))
            {
                ++report.nonFinite;
                continue;
            }

            if (std::fpclassify (y) == FP_SUBNORMAL)
                ++report.subnormal;

            report.peak = juce::jmax (report.peak, std::abs (y));

            if (std::abs (y) > outputBound)
                ++report.outOfBound;
        }
    }
}

inline void expectCleanOutput (const OutputReport& report, const std::string& where)
{
    EXPECT_GT (report.blocks, 0) << where;
    EXPECT_EQ (report.nonFinite, 0) << where;
    EXPECT_EQ (report.subnormal, 0) << where;
    EXPECT_EQ (report.outOfBound, 0) << where << " (peak " << report.peak << ")";
}

/** Nothing inside processBlock, nor in a host parameter write off the message
    thread, allocated or locked. */
inline void expectRealtimeSafe (const OutputReport& report, const std::string& where)
{
    if (AllocationCounter::isAvailable())
    {
        EXPECT_EQ (report.allocations, 0) << where << ": heap allocations inside processBlock";
        EXPECT_EQ (report.automationAllocations, 0) << where << ": heap allocations in parameter writes from the audio thread";
        // Longer blocks than the core preallocates for are checked on their own.
    }

    if (LockCounter::isAvailable())
    {
        EXPECT_EQ (report.locks, 0) << where << ": mutex locks inside processBlock";
        EXPECT_EQ (report.automationLocks, 0) << where << ": mutex locks in parameter writes from the audio thread";
    }
}

/** Uniform noise in [-1, 1], the same for the same seed. */
inline void fillNoise (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, juce::Random& random)
{
    for (int channel = 0; channel < numChannels; ++channel)
    {
        float* data = buffer.getWritePointer (channel);

        for (int i = 0; i < numSamples; ++i)
            data[i] = random.nextFloat() * 2.0f - 1.0f;
    }
}

/** A host playing noise through the processor: blocks of any size up to the
    prepared maximum, optionally split into sub-blocks at every 32 samples of
    the timeline with random values written to every host parameter between
    them, as a host applies automation. Every block carries MIDI (notes and
    a controller), as a keyboard or a control surface sends it. processBlock
    is counted for allocations and locks, and so are the parameter writes
    made off the message thread (the host's audio thread writing). */
class HostSession
{
public:
    static constexpr int automationInterval = 32;

    /** The block size the core's buffers are made for at construction. */
    static constexpr int preallocatedBlockSize = 16384;

    HostSession (juce::AudioProcessor& processorToDrive, int numInputs, int numOutputs, int maximumBlockSize, juce::int64 seed)
        : processor (processorToDrive),
          inputs (numInputs),
          outputs (numOutputs),
          channels (juce::jmax (numInputs, numOutputs)),
          buffer (juce::jmax (numInputs, numOutputs), maximumBlockSize),
          noise (seed),
          automation (seed + 1),
          parameters (findHostParameters (processorToDrive))
    {
        // As a host's player does: its buffer has room for a block's messages.
        midi.ensureSize (zt::HostEventsReceiver::midiSlotReserveBytes);
    }

    /** Random host automation (setValue, the host's write) between sub-blocks. */
    void setAutomation (bool enabled) { automate = enabled; }

    /** Keeps every output sample of the first output channel; reserve room up front. */
    void setRecording (std::vector<float>* destination) { recording = destination; }

    void processHostBlock (int numSamples)
    {
        jassert (numSamples <= buffer.getNumSamples());
        fillNoise (buffer, inputs, numSamples, noise);

        // Outputs beyond the inputs hold whatever the host left there.
        for (int channel = inputs; channel < channels; ++channel)
            buffer.clear (channel, 0, numSamples);

        int done = 0;

        while (done < numSamples)
        {
            int length = numSamples - done;

            if (automate)
            {
                if (timeline % automationInterval == 0)
                    writeRandomAutomation();

                length = juce::jmin (length, automationInterval - (int) (timeline % automationInterval));
            }

            float* pointers[32] {};

            for (int channel = 0; channel < channels; ++channel)
                pointers[channel] = buffer.getWritePointer (channel, done);

            juce::AudioBuffer<float> subBlock (pointers, channels, length);
            processCounted (subBlock);
            checkOutput (subBlock, outputs, length, report);

            if (recording != nullptr)
                recording->insert (recording->end(), subBlock.getReadPointer (0), subBlock.getReadPointer (0) + length);

            done += length;
            timeline += length;
        }
    }

    /** A block of no samples, which hosts send too. */
    void processEmptyBlock()
    {
        float* pointers[32] {};

        for (int channel = 0; channel < channels; ++channel)
            pointers[channel] = buffer.getWritePointer (channel);

        juce::AudioBuffer<float> empty (pointers, channels, 0);
        processCounted (empty);
    }

    const juce::AudioBuffer<float>& getBuffer() const noexcept { return buffer; }
    OutputReport report;

private:
    void processCounted (juce::AudioBuffer<float>& block)
    {
        fillMidi (block.getNumSamples());

        const AllocationCounter allocations;
        const LockCounter locks;
        processor.processBlock (block, midi);
        (block.getNumSamples() > preallocatedBlockSize ? report.oversizeAllocations : report.allocations) += allocations.count();
        report.locks += locks.count();
        ++report.blocks;
    }

    void writeRandomAutomation()
    {
        float values[16] {};
        jassert (parameters.size() <= std::size (values));

        for (size_t i = 0; i < parameters.size(); ++i)
            values[i] = automation.nextFloat();

        // On the message thread a write is applied at once, which may allocate;
        // off it, it must only store and notify.
        const bool offMessageThread = zt::isOffTheMessageThread();
        const AllocationCounter allocations;
        const LockCounter locks;

        for (size_t i = 0; i < parameters.size(); ++i)
            parameters[i]->setValue (values[i]);

        if (offMessageThread)
        {
            report.automationAllocations += allocations.count();
            report.automationLocks += locks.count();
            ++report.audioThreadAutomationWrites;
        }
    }

    /** A note, a controller and a note off in every block. */
    void fillMidi (int numSamples)
    {
        midi.clear();
        const int last = juce::jmax (0, numSamples - 1);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60 + (int) (timeline % 12), (juce::uint8) 100), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (int) (timeline % 128)), last / 2);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60 + (int) (timeline % 12)), last);
    }

    juce::AudioProcessor& processor;
    const int inputs, outputs, channels;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    juce::Random noise, automation;
    std::vector<juce::AudioProcessorParameter*> parameters;
    bool automate = false;
    std::vector<float>* recording = nullptr;
    juce::int64 timeline = 0;
};

/** Runs the work on a thread of its own, as a host's audio thread, while the
    message loop runs here; returns when the work has finished. */
inline void runOnAudioThread (const std::function<void()>& work)
{
    std::atomic<bool> done { false };
    std::thread audio ([&] { work(); done.store (true); });

    runMessageLoopUntil ([&] { return done.load(); }, 120000);
    audio.join();
    // Anything the audio side posted on its last block arrives now.
    runMessageLoopFor (30);
}
} // namespace qs::test
