#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** The dot that says the current state differs from the preset it came
    from. Its carer shows and hides it; it only paints. */
class PresetDirtyIndicator : public juce::Component,
                             public juce::SettableTooltipClient
{
public:
    /** Looked up through the parents, so a panel or look-and-feel sets it once. */
    static constexpr int dotColourId = 0x20002390;

    PresetDirtyIndicator() = default;
    explicit PresetDirtyIndicator (const juce::String& name) : juce::Component (name) {}

    /** juce::Justification flags placing the dot in the component. */
    void setJustification (int justificationFlags);
    int getJustification() const noexcept { return justification; }

    /** The dot: as large as the smaller side allows, placed by the justification. */
    juce::Rectangle<float> getDotArea() const;

    void paint (juce::Graphics& g) override;

private:
    int justification = juce::Justification::topLeft;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetDirtyIndicator)
};

} // namespace zt
