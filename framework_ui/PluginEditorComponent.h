#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zt
{
class PluginCore;

/** The editor the core hands to its host: it hosts the core's editor content
    and keeps its own size equal to the content's, transforms such as a zoom
    included. A host resize is passed on to the content; a resize the editor
    makes itself to follow the content is not passed back.

    Message thread only.
*/
class PluginEditorComponent : public juce::AudioProcessorEditor,
                              private juce::ComponentListener
{
public:
    /** Attaches to the core's processor for the host, which is the failed-load
        processor when the core did not start. */
    explicit PluginEditorComponent (PluginCore* core);
    ~PluginEditorComponent() override;

    /** Makes this shell every core's editor; a program calls it once at its
        top level, before the first core. */
    static void installAsEditorShell();

    juce::Component* getContent() const noexcept { return content.get(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void followContentSize();

    std::unique_ptr<juce::Component> content;
    juce::Colour backgroundColour { 0xff000000 };

    // Above 0 while the editor resizes itself to follow the content.
    int resizeGuard = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditorComponent)
};

} // namespace zt
