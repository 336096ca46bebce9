// The core's audio side: preparing and processing blocks, following the host's
// buses, sample rate, tempo and position, and reporting the engine's latency.

#include "framework/core/PluginCore.h"

#include "framework/core/PluginCoreNotifiers.h"

namespace zt
{
// Keeps the cached bus layouts and sample rate in step with the host and renders blocks through
// the setup slots. prepareToPlay and processorLayoutsChanged refresh the caches that processBlock
// reads later; a change also goes to the current setup and to a notifier for the listeners.
// processBlock serves the setup hand-off first, then reads the host's tempo and position, renders
// in place and posts MIDI last.
void PluginCore::prepareToPlay (double, int samplesPerBlock)
{
    // Layouts go first: if the rate changed too, prepareEngine in synchroniseSampleRate finds the
    // new layouts already on the setup.
    synchroniseBusesLayout();
    synchroniseSampleRate();

    // One channel array serves as input and output, so the larger count is reserved: 4 ins and 2
    // outs need 4 channels.
    if (setupSlots != nullptr)
        setupSlots->reserve (juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels()), samplesPerBlock);

    if (reportEngineLatency)
        reportLatencyFor (samplesPerBlock);
}

void PluginCore::processorLayoutsChanged()
{
    synchroniseBusesLayout();
}

void PluginCore::synchroniseBusesLayout()
{
    const auto layout = getBusesLayout();

    if (layout.inputBuses == inputLayouts && layout.outputBuses == outputLayouts)
        return;

    // Updated even without a current setup, because loadIntoNewSetup prepares fresh setups from
    // these caches.
    inputLayouts = layout.inputBuses;
    outputLayouts = layout.outputBuses;

    if (auto* setup = getCurrentSetup())
        setup->setBusesLayout (layout);

    if (busesLayoutChangeNotifier != nullptr)
        busesLayoutChangeNotifier->triggerAsapUpdate();
}

void PluginCore::synchroniseSampleRate()
{
    const auto rate = (float) getSampleRate();

    if (rate == sampleRate)
        return;

    sampleRate = rate;

    // A setup that already holds this rate is not prepared again. prepareEngine takes no
    // arguments, so the new rate has to be stored before it.
    if (auto* setup = getCurrentSetup(); setup != nullptr && setup->getSampleRate() != rate)
    {
        setup->setSampleRate (rate);
        setup->prepareEngine();
    }

    if (sampleRateChangeNotifier != nullptr)
        sampleRateChangeNotifier->triggerAsapUpdate();
}

void PluginCore::reportLatencyFor (int numSamples)
{
    auto* setup = getCurrentSetup();
    auto* engine = setup != nullptr ? setup->getEngine() : nullptr;

    if (engine == nullptr)
        return;

    const int latency = engine->getLatency (numSamples);

    // The last reported value is kept, so blocks with an unchanged latency skip the call to
    // setLatencySamples.
    if (latency != reportedLatency)
    {
        reportedLatency = latency;
        setLatencySamples (latency);
    }
}

void PluginCore::readHostTempoAndPosition()
{
    auto* hostPlayHead = getPlayHead();

    if (hostPlayHead == nullptr)
        return;

    const auto position = hostPlayHead->getPosition();

    if (! position.hasValue())
        return;

    auto* setup = getCurrentSetup();
    auto* engine = setup != nullptr ? setup->getEngine() : nullptr;

    const auto bpm = position->getBpm();
    // A position without a tempo falls back to defaultBpm, whereas a missing play head or position
    // returned above and left the previous values standing.
    const float tempo = bpm.hasValue() ? (float) *bpm : defaultBpm;
    // A state load on the message thread may change the source meanwhile: one reading serves the block.
    const bool followsHost = bpmSource.load (std::memory_order_relaxed) == hostBpmSource;

    if (tempo != hostBpm.load (std::memory_order_relaxed))
    {
        // Stored whatever the tempo source is, so getBpmForSource has the host's tempo once the
        // source becomes the host.
        hostBpm.store (tempo, std::memory_order_relaxed);

        if (followsHost && engine != nullptr)
            engine->setBpm (tempo);

        if (bpmNotifier != nullptr)
            bpmNotifier->notify();
    }

    if (followHostPosition && (position->getIsPlaying() || position->getIsRecording()))
    {
        const auto quarterNotes = position->getPpqPosition();
        // The host counts quarter notes and the engine whole notes: 6 quarter notes become 1.5.
        const double wholeNotes = quarterNotes.hasValue() ? *quarterNotes * 0.25 : 0.0;

        if (wholeNotes != hostPosition.load (std::memory_order_relaxed))
        {
            hostPosition.store (wholeNotes, std::memory_order_relaxed);

            if (followsHost && engine != nullptr)
                engine->setPosition (wholeNotes);
        }
    }
}

void PluginCore::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // A core without setups never reaches the host; should it run anyway, it is silent.
    if (setupSlots == nullptr)
    {
        buffer.clear();
        return;
    }

    // The host's processor is made on the message thread; here it is only read.
    setupSlots->getHandOff().serve (getProcessorForHostIfMade(), true);

    const int numSamples = buffer.getNumSamples();

    if (reportEngineLatency)
        reportLatencyFor (numSamples);

    readHostTempoAndPosition();

    auto* const* channels = buffer.getArrayOfWritePointers();

    if (numSamples > 0)
    {
        int numIns = 0, numOuts = 0;

        // Stereo plus a mono side chain in and stereo out gives 3 and 2, so a buffer of 2 channels
        // is cleared instead of rendered.
        for (const auto& set : inputLayouts)
            numIns += set.size();

        for (const auto& set : outputLayouts)
            numOuts += set.size();

        // The slots index the host's channels by the cached layouts: never past the buffer.
        if (juce::jmax (numIns, numOuts) <= buffer.getNumChannels())
            setupSlots->process (channels, channels, numSamples, inputLayouts, outputLayouts, sampleRate);
        else
            buffer.clear();
    }

    // Outside the sample check, so a block of zero samples still delivers its MIDI.
    if (acceptsMidi() && ! midi.isEmpty())
        hostEvents.postMidi (midi);
}

void PluginCore::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int numSamples = buffer.getNumSamples();

    if (buffer.hasBeenCleared() || numSamples == 0 || buffer.getNumChannels() == 0)
        return;

    const int numOutputs = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());

    // Inputs pass through in place and further outputs copy channel 0: mono to stereo fills
    // channel 1, stereo to stereo copies nothing. With no inputs the loop still starts at 1, as
    // channel 0 is the source.
    for (int channel = juce::jmax (1, getTotalNumInputChannels()); channel < numOutputs; ++channel)
        buffer.copyFrom (channel, 0, buffer, 0, 0, numSamples);
}

void PluginCore::releaseResources()
{
}

double PluginCore::getTailLengthSeconds() const
{
    return 0.0;
}

bool PluginCore::isBusesLayoutSupported (const BusesLayout&) const
{
    return true;
}
} // namespace zt
