/*
 * Checks that painting reaches a delegate by drawing each component into an image and reading one
 * pixel. RedPainter fills red and remembers which component called it, so the colour shows that it
 * painted and the pointer shows for whom.
 */
#include "framework_ui/ComponentContainer.h"
#include "framework_ui/PaintableComponent.h"

#include <gtest/gtest.h>

namespace
{
class RedPainter : public zt::PaintableWithDelegate::Delegate
{
public:
    void paintPaintable (juce::Component& component, juce::Graphics& g) override
    {
        painted = &component;
        g.fillAll (juce::Colours::red);
    }

    juce::Component* painted = nullptr;
};

template <typename ComponentType>
juce::Colour paintedCentre (ComponentType& component)
{
    component.setBounds (0, 0, 10, 10);
    const auto image = component.createComponentSnapshot (component.getLocalBounds(), false);
    return image.getPixelAt (5, 5);
}
} // namespace

// Both the plain component and the container hand their painting to the delegate, and paint nothing without one.
TEST (PaintableComponent, PaintsThroughItsDelegate)
{
    RedPainter painter;
    zt::PaintableComponent plain ("panel");
    zt::ComponentContainer container ("dialog", false, false);

    // Alpha 0 needs a snapshot with an alpha channel, which JUCE makes only for a component that
    // is not opaque.
    EXPECT_EQ (paintedCentre (plain).getAlpha(), 0);
    EXPECT_EQ (paintedCentre (container).getAlpha(), 0);

    plain.setPaintDelegate (&painter);
    EXPECT_EQ (paintedCentre (plain), juce::Colours::red);
    EXPECT_EQ (painter.painted, &plain);

    container.setPaintDelegate (&painter);
    EXPECT_EQ (paintedCentre (container), juce::Colours::red);
    // Both components share one painter, so the pointer has to move on from the plain one.
    EXPECT_EQ (painter.painted, &container);
}
