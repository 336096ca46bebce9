/*
 * Computes the area a button's image fills from the button's size and edge indent alone.
 */
#include "framework_ui/DrawableButton.h"

namespace zt
{

DrawableButton::DrawableButton (const juce::String& buttonName, ButtonStyle buttonStyle)
    : juce::DrawableButton (buttonName, buttonStyle)
{
}

DrawableButton::~DrawableButton() = default;

juce::Rectangle<float> DrawableButton::getImageBounds() const
{
    const auto indent = getEdgeIndent();
    // With an indent of 3, a 40 by 20 button gives 34 by 14 at (3, 3).
    return juce::Rectangle<int> (indent, indent,
                                 juce::jmax (0, getWidth() - 2 * indent),
                                 juce::jmax (0, getHeight() - 2 * indent)).toFloat();
}

} // namespace zt
