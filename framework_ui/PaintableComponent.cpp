/*
 * Draws through the attached delegate, or the plain component way when none is attached.
 */
#include "framework_ui/PaintableComponent.h"

namespace zt
{

void PaintableComponent::paint (juce::Graphics& g)
{
    if (! paintThroughDelegate (*this, g))
        juce::Component::paint (g);
}

} // namespace zt
