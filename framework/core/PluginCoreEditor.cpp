// The core's editor: the shell factory the editor framework installs, and the
// bare editor and placeholder content a core shows without it.

#include "framework/core/PluginCore.h"

namespace zt
{
namespace
{
std::atomic<PluginCore::EditorShellFactory> editorShellFactory { nullptr };

/** Stands in for the editor shell where the editor framework is not linked:
    hosts the core's content at the content's size. */
class PlaceholderEditor : public juce::AudioProcessorEditor
{
public:
    PlaceholderEditor (juce::AudioProcessor& editedProcessor, std::unique_ptr<juce::Component> editorContent)
        : juce::AudioProcessorEditor (editedProcessor), content (std::move (editorContent))
    {
        if (content != nullptr)
        {
            addAndMakeVisible (*content);
            setSize (juce::jmax (1, content->getRight()), juce::jmax (1, content->getBottom()));
        }
        else
        {
            setSize (300, 150);
        }
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::black);
    }

private:
    std::unique_ptr<juce::Component> content;
};
} // namespace

std::unique_ptr<juce::Component> PluginCore::createEditorContent()
{
    auto label = std::make_unique<juce::Label> ("editorContent", "Editor Content");
    label->setColour (juce::Label::outlineColourId, juce::Colour (0xffff0000));
    label->setColour (juce::Label::textColourId, juce::Colour (0xffff0000));
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0xff8b0000));
    label->setJustificationType (juce::Justification::centred);
    label->setSize (300, 150);
    return label;
}

void PluginCore::setEditorShellFactory (EditorShellFactory factory) noexcept
{
    editorShellFactory.store (factory);
}

juce::AudioProcessorEditor* PluginCore::createEditor()
{
    if (auto* factory = editorShellFactory.load())
        return factory (*this);

    return new PlaceholderEditor (*this, createEditorContent());
}

bool PluginCore::hasEditor() const
{
    return true;
}
} // namespace zt
