#pragma once

#include "framework_ui/AbstractSpriteComponent.h"
#include "framework_ui/Box.h"

namespace zt::box
{

/** Shows the frames of a box it does not own, at its origin in their logical
    size. With a hit-test mask in the box, the component takes the mask's
    size and lets clicks on its transparent pixels through. */
class SpriteComponent : public AbstractSpriteComponent
{
public:
    /** Starts the box's preloading in the mode. */
    SpriteComponent (Box* box, Box::PreloadFrames mode);
    ~SpriteComponent() override;

    int getNumFrames() const override;

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;

private:
    Box* const box;

    JUCE_DECLARE_NON_COPYABLE (SpriteComponent)
};

} // namespace zt::box
