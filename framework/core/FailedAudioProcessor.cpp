/*
 * Stands in for a processor that could not start: it silences every block, reports one program and
 * ignores state and program changes. It owns the wrapped processor but passes only the AAX id and
 * bus layout questions on to it. Both have an answer of their own for when nothing is wrapped,
 * either from the start or after forgetWrappedProcessor gave up ownership.
 */
#include "framework/core/FailedAudioProcessor.h"

#include "framework/core/FailedAudioProcessorEditor.h"

namespace zt
{
FailedAudioProcessor::FailedAudioProcessor (std::unique_ptr<juce::AudioProcessor> processorToWrap)
    : wrapped (std::move (processorToWrap))
{
}

FailedAudioProcessor::~FailedAudioProcessor()
{
    // reset() clears the pointer before deleting, so the core's forget call finds nothing.
    wrapped.reset();
}

void FailedAudioProcessor::forgetWrappedProcessor (juce::AudioProcessor* processor) noexcept
{
    // Releasing without deleting is right here because the caller is already being destroyed by
    // another owner. A null or foreign pointer leaves ownership as it is.
    if (processor != nullptr && wrapped.get() == processor)
        wrapped.release();
}

const juce::String FailedAudioProcessor::getName() const
{
    return {};
}

void FailedAudioProcessor::prepareToPlay (double, int)
{
}

void FailedAudioProcessor::releaseResources()
{
}

void FailedAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // The buffer tracks whether it is already cleared, so a silent block is not written again.
    if (! buffer.hasBeenCleared())
        buffer.clear();
}

double FailedAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool FailedAudioProcessor::acceptsMidi() const
{
    return true;
}

bool FailedAudioProcessor::producesMidi() const
{
    return false;
}

juce::AudioProcessorEditor* FailedAudioProcessor::createEditor()
{
    return new FailedAudioProcessorEditor (*this);
}

bool FailedAudioProcessor::hasEditor() const
{
    return true;
}

int FailedAudioProcessor::getNumPrograms()
{
    return 1;
}

int FailedAudioProcessor::getCurrentProgram()
{
    return 0;
}

void FailedAudioProcessor::setCurrentProgram (int)
{
}

const juce::String FailedAudioProcessor::getProgramName (int)
{
    return {};
}

void FailedAudioProcessor::changeProgramName (int, const juce::String&)
{
}

void FailedAudioProcessor::getStateInformation (juce::MemoryBlock&)
{
}

void FailedAudioProcessor::setStateInformation (const void*, int)
{
}

juce::int32 FailedAudioProcessor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                                  const juce::AudioChannelSet& mainOutputLayout,
                                                                  bool idForAudioSuite) const
{
    // The host gets the same id it would have had from the wrapped processor, so the id does not
    // depend on whether the start succeeded.
    if (wrapped != nullptr)
        return wrapped->getAAXPluginIDForMainBusConfig (mainInputLayout, mainOutputLayout, idForAudioSuite);

    return juce::AudioProcessor::getAAXPluginIDForMainBusConfig (mainInputLayout, mainOutputLayout, idForAudioSuite);
}

bool FailedAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    // Asked through the public check, since isBusesLayoutSupported is protected in the base class.
    if (wrapped != nullptr)
        return wrapped->checkBusesLayoutSupported (layout);

    if (layout.inputBuses.size() != 1 || layout.outputBuses.size() != 1)
        return false;

    const auto input = layout.getMainInputChannelSet();
    const auto output = layout.getMainOutputChannelSet();

    // Mono to mono and stereo to stereo pass; mono to stereo fails because input and output
    // differ.
    return input == output
        && (input == juce::AudioChannelSet::mono() || input == juce::AudioChannelSet::stereo());
}
} // namespace zt
