#pragma once

#include "ProductIdentity.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{
/** The editor of the failed-load processor: says that the product failed to
    load and shows the last initialisation error in a message box, once when it
    opens and again on every click.
*/
class FailedAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::AsyncUpdater
{
public:
    static constexpr const char* titleText = QS_PRODUCT_NAME " failed to load";
    static constexpr const char* linkText = "Click here for more information";
    static constexpr const char* errorBoxTitle = QS_PRODUCT_NAME " Error";

    explicit FailedAudioProcessorEditor (juce::AudioProcessor& failedProcessor);
    ~FailedAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void handleAsyncUpdate() override;

    /** A font of the given style whose height makes the text span 90 % of the
        width; the unscaled font when the text has no width (no fonts). */
    static juce::Font fitTextToWidth (const juce::String& text, int styleFlags, int width);

private:
    void showErrorBox();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FailedAudioProcessorEditor)
};
} // namespace zt
