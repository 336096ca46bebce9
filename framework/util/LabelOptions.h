#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

namespace zt
{

/** How createLabel sets up a label. */
struct LabelOptions
{
    juce::Justification justification { juce::Justification::centredLeft };
    juce::Font font;
    float minimumHorizontalScale = 0.0f;
    bool interceptsMouseClicks = true;   // for the label and its children alike
    juce::BorderSize<int> border { 1, 5, 1, 5 };
    std::map<int, juce::Colour> colours;
    juce::LookAndFeel* lookAndFeel = nullptr;  // not owned; null leaves the default
};

/** A new label with the component name, empty text and the options applied. */
std::unique_ptr<juce::Label> createLabel (const juce::String& componentName, const LabelOptions& options);

} // namespace zt
