#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace zt
{
/** What the host gets when the plug-in could not start: a processor that
    outputs silence, keeps the core alive inside it and whose editor tells the
    user why. Deleting it deletes the wrapped processor.
*/
class FailedAudioProcessor : public juce::AudioProcessor
{
public:
    explicit FailedAudioProcessor (std::unique_ptr<juce::AudioProcessor> processorToWrap);
    ~FailedAudioProcessor() override;

    juce::AudioProcessor* getWrappedProcessor() const noexcept { return wrapped.get(); }

    /** Called by a wrapped processor that is deleted by someone else, so that it is not deleted twice. */
    void forgetWrappedProcessor (juce::AudioProcessor* processor) noexcept;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;

protected:
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

private:
    std::unique_ptr<juce::AudioProcessor> wrapped;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FailedAudioProcessor)
};
} // namespace zt
