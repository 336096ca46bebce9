/*
 * Paints a title and a link line over a gradient and opens a message box with the last
 * initialisation error. The constructor queues the first box through the async updater, and each
 * mouse release opens another through the same showErrorBox.
 */
#include "framework/core/FailedAudioProcessorEditor.h"

#include "framework/resources/PluginResources.h"

namespace zt
{
FailedAudioProcessorEditor::FailedAudioProcessorEditor (juce::AudioProcessor& failedProcessor)
    : juce::AudioProcessorEditor (failedProcessor)
{
    setSize (300, 200);
    // The editor takes clicks itself and lets no child component receive them, so the whole area
    // acts as the link.
    setInterceptsMouseClicks (true, false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Deferred so that the box opens from the message loop, after construction has finished.
    triggerAsyncUpdate();
}

FailedAudioProcessorEditor::~FailedAudioProcessorEditor()
{
    // A box still queued must not call back into a deleted editor.
    cancelPendingUpdate();
}

juce::Font FailedAudioProcessorEditor::fitTextToWidth (const juce::String& text, int styleFlags, int width)
{
    constexpr float referenceHeight = 100.0f;
    juce::Font font (referenceHeight, styleFlags);
    const float referenceWidth = font.getStringWidthFloat (text);

    // Width is taken to grow in proportion to height. Text measuring 1350 at height 100 gets 0.9 *
    // 100 * 300 / 1350 = 20 for a width of 300. Zero or non-finite widths would make the division
    // useless.
    if (referenceWidth > 0.0f && std::isfinite (referenceWidth))
        font.setHeight (0.9f * referenceHeight * (float) width / referenceWidth);

    return font;
}

void FailedAudioProcessorEditor::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    if (w < 10 || h < 5)
        return;

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff202020), 0.0f,
                                                       juce::Colour (0xff8f2020), (float) h));
    g.fillAll();

    const juce::Colour shadow (0xff171717);
    const juce::Colour light (0xfff0f0f0);
    const int half = h / 2;

    // The dark copy is drawn first with a small offset, so the light copy on top leaves it showing
    // as a shadow.
    g.setFont (fitTextToWidth (titleText, juce::Font::bold, w));
    g.setColour (shadow);
    g.drawText (titleText, 3, 3, w, half, juce::Justification::centredBottom, true);
    g.setColour (light);
    g.drawText (titleText, 0, 0, w, half, juce::Justification::centredBottom, true);

    g.setFont (fitTextToWidth (linkText, juce::Font::underlined, w));
    g.setColour (shadow);
    g.drawText (linkText, 2, half + 12, w, half - 10, juce::Justification::centredTop, true);
    g.setColour (light);
    g.drawText (linkText, 0, half + 10, w, half - 10, juce::Justification::centredTop, true);
}

void FailedAudioProcessorEditor::mouseUp (const juce::MouseEvent&)
{
    showErrorBox();
}

void FailedAudioProcessorEditor::handleAsyncUpdate()
{
    showErrorBox();
}

void FailedAudioProcessorEditor::showErrorBox()
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            errorBoxTitle,
                                            PluginResources::lastInitialisationError(),
                                            {},
                                            nullptr);
}
} // namespace zt
