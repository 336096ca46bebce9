/*
 * Allocates a cleared image enlarged by the pixel scale and keeps one graphics context on it until
 * release.
 */
#include "tools/ArtCanvas.h"

namespace qs::tools
{

ArtCanvas::ArtCanvas (int logicalWidth, int logicalHeight)
    : image (juce::Image::ARGB, logicalWidth * pixelScale, logicalHeight * pixelScale, true,
             juce::SoftwareImageType()),
      context (std::make_unique<juce::Graphics> (image))
{
    context->addTransform (juce::AffineTransform::scale ((float) pixelScale));
    context->setImageResamplingQuality (juce::Graphics::highResamplingQuality);
}

juce::Image ArtCanvas::release()
{
    // graphics() has no context after this, so drawing comes first.
    context.reset();
    return image;
}

} // namespace qs::tools
