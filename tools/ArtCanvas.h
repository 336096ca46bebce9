#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qs::tools
{

/** An ARGB image drawn in logical units at the art's pixel scale: the
    graphics context is scaled, so drawing code works in the editor's units. */
class ArtCanvas
{
public:
    static constexpr int pixelScale = 2;

    ArtCanvas (int logicalWidth, int logicalHeight);

    juce::Graphics& graphics() noexcept      { return *context; }
    const juce::Image& getImage() const noexcept { return image; }
    /** The pixels themselves, for effects that work on them (grain). */
    juce::Image& getPixels() noexcept        { return image; }

    /** Ends the drawing and hands the pixels over. */
    juce::Image release();

private:
    juce::Image image;
    std::unique_ptr<juce::Graphics> context;
};

} // namespace qs::tools
