#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** A drawable button whose image fills the button inside its edge indent in
    every style, so a raw-image button scales its drawable with its size. */
class DrawableButton : public juce::DrawableButton
{
public:
    DrawableButton (const juce::String& buttonName, ButtonStyle buttonStyle);
    ~DrawableButton() override;

    /** The local bounds shrunk by the edge indent, never below zero size. */
    juce::Rectangle<float> getImageBounds() const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawableButton)
};

} // namespace zt
