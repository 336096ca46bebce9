/*
 * Turns a LabelOptions value into a finished juce::Label that the caller owns.
 */
#include "framework/util/LabelOptions.h"

namespace zt
{

std::unique_ptr<juce::Label> createLabel (const juce::String& componentName, const LabelOptions& options)
{
    auto label = std::make_unique<juce::Label> (componentName, juce::String());

    label->setJustificationType (options.justification);
    label->setInterceptsMouseClicks (options.interceptsMouseClicks, options.interceptsMouseClicks);
    label->setFont (options.font);
    label->setBorderSize (options.border);
    label->setMinimumHorizontalScale (options.minimumHorizontalScale);

    for (const auto& [colourId, colour] : options.colours)
        label->setColour (colourId, colour);

    // The label takes no ownership, so the look-and-feel has to outlive it or be unset first. With
    // null the call is skipped and the label keeps the inherited one.
    if (options.lookAndFeel != nullptr)
        label->setLookAndFeel (options.lookAndFeel);

    return label;
}

} // namespace zt
