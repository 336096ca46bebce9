/*
 * Paints a filled circle as wide as the component's smaller side. The justification flags move it
 * along the longer side, and changing them repaints the component.
 */
#include "framework_ui/PresetDirtyIndicator.h"

namespace zt
{

void PresetDirtyIndicator::setJustification (int justificationFlags)
{
    justification = justificationFlags;
    repaint();
}

juce::Rectangle<float> PresetDirtyIndicator::getDotArea() const
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto d = juce::jmin (width, height);
    float x = 0.0f, y = 0.0f;

    // The centred flag wins over the right one, and neither means the left edge: 30 by 10 pixels
    // give x = 10, 20 and 0.
    if ((justification & juce::Justification::horizontallyCentred) != 0)
        x = (width - d) * 0.5f;
    else if ((justification & juce::Justification::right) != 0)
        x = width - d;

    if ((justification & juce::Justification::verticallyCentred) != 0)
        y = (height - d) * 0.5f;
    else if ((justification & juce::Justification::bottom) != 0)
        y = height - d;

    return { x, y, d, d };
}

void PresetDirtyIndicator::paint (juce::Graphics& g)
{
    g.setColour (findColour (dotColourId, true));
    g.fillEllipse (getDotArea());
}

} // namespace zt
