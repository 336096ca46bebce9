#pragma once

#include "framework_ui/PaintableWithDelegate.h"

namespace zt
{

/** A plain component whose painting a delegate can take over: the product
    editor builds its panels from these. */
class PaintableComponent : public juce::Component,
                           public PaintableWithDelegate
{
public:
    PaintableComponent() = default;
    explicit PaintableComponent (const juce::String& name) : juce::Component (name) {}

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PaintableComponent)
};

} // namespace zt
