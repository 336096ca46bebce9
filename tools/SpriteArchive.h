#pragma once

#include "tools/ToolOutput.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace qs::tools
{

/** One sprite archive as it is drawn: named images, numbered frames and
    typefaces, packed into a ZIP in the order they were added. */
class SpriteArchive
{
public:
    explicit SpriteArchive (juce::String groupName) : group (std::move (groupName)) {}

    const juce::String& getGroup() const noexcept { return group; }

    /** An image drawn at the art's pixel scale; stored as "<name>@2x.png". */
    void addImage (const juce::String& name, const juce::Image& image);
    /** Frames "0", "1", ... in this order. */
    void addFrames (const std::vector<juce::Image>& images);
    void addTypeface (const juce::String& name, const juce::MemoryBlock& serialised);

    /** An image added under the name, or a null image. */
    juce::Image getImage (const juce::String& name) const;
    int getNumFrames() const noexcept { return (int) frames.size(); }
    juce::Image getFrame (int index) const;

    /** The archive's bytes; empty when an image cannot be encoded. */
    juce::MemoryBlock pack() const;

private:
    juce::String group;
    std::vector<std::pair<juce::String, juce::Image>> images;
    std::vector<juce::Image> frames;
    std::vector<std::pair<juce::String, juce::MemoryBlock>> typefaces;
};

} // namespace qs::tools
