#include "framework_ui/PluginEditorComponent.h"

#include <cmath>

#include "framework/core/PluginCore.h"
#include "framework/util/ModalComponents.h"

namespace zt
{
void PluginEditorComponent::installAsEditorShell()
{
    PluginCore::setEditorShellFactory ([] (PluginCore& core) -> juce::AudioProcessorEditor*
    {
        return new PluginEditorComponent (&core);
    });
}

PluginEditorComponent::PluginEditorComponent (PluginCore* core)
    : juce::AudioProcessorEditor (core->getProcessorForHost())
{
    // A dialog of an earlier editor would otherwise stay modal over this one.
    exitAllModalComponents (0);

    content = core->createEditorContent();

    if (content != nullptr)
    {
        addAndMakeVisible (*content);
        followContentSize();
        content->addComponentListener (this);
    }
}

PluginEditorComponent::~PluginEditorComponent()
{
    if (content != nullptr)
        content->removeComponentListener (this);

    exitAllModalComponents (0);
    content.reset();
}

void PluginEditorComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void PluginEditorComponent::resized()
{
    const auto wasFollowingContent = resizeGuard++ > 0;

    // The content keeps its place and grows or shrinks to the editor's far
    // corner, taken in its own coordinates so that a zoom counts; whole
    // pixels of it never reach past that corner.
    if (! wasFollowingContent && content != nullptr)
    {
        const auto farCorner = content->getLocalPoint (this, getLocalBounds().getBottomRight().toFloat());
        content->setSize (juce::jmax (0, (int) std::floor (farCorner.x + 1.0e-3f)),
                          juce::jmax (0, (int) std::floor (farCorner.y + 1.0e-3f)));
    }

    --resizeGuard;
}

void PluginEditorComponent::componentMovedOrResized (juce::Component& component, bool, bool)
{
    if (&component == content.get())
        followContentSize();
}

void PluginEditorComponent::followContentSize()
{
    // The content's area in editor coordinates, so that its transform counts.
    const auto area = getLocalArea (content.get(), content->getLocalBounds());

    // Content of 400 by 300 under a zoom of 1.5 gives an editor of 600 by 450.
    ++resizeGuard;
    setSize (area.getRight(), area.getBottom());
    --resizeGuard;
}

} // namespace zt
