/*
 * Paints the current frame of a box directly in a component, asking the box for it on each paint
 * and sharing the look-and-feels' rule for disabled opacity.
 */
#include "framework_ui/BoxSpriteComponent.h"

#include "framework_ui/BoxLookAndFeelBase.h"

namespace zt::box
{

SpriteComponent::SpriteComponent (Box* boxToShow, Box::PreloadFrames mode)
    : box (boxToShow)
{
    if (box != nullptr)
    {
        box->preloadFrames (mode);

        // Without a mask the size is left for the owner to set.
        if (const auto& mask = box->getHitTestMask(); ! mask.isNull())
            setSize (mask.getWidth(), mask.getHeight());
    }

    setColour (disabledAlphaColourId, juce::Colours::black.withAlpha (0.5f));
}

SpriteComponent::~SpriteComponent() = default;

int SpriteComponent::getNumFrames() const
{
    return box != nullptr ? box->getNumFrames() : 0;
}

bool SpriteComponent::hitTest (int x, int y)
{
    return box == nullptr || box->isHitAt (x, y);
}

void SpriteComponent::paint (juce::Graphics& g)
{
    // A null box counts 0 frames, so for a current frame of 0 or more this also returns before box
    // is dereferenced.
    if (getCurrentFrame() >= getNumFrames())
        return;

    const auto image = box->getFrame (getCurrentFrame());

    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (getSpriteOpacity (*this));
    image.drawAt (g, 0, 0);
}

} // namespace zt::box
