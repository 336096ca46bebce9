/*
 * Lets an owner handle juce mouse events by assigning functions to members instead of deriving a
 * listener class of its own.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vaxo
{

/** A mouse listener made of functions: each callback calls its function when
    one is set and does nothing otherwise. */
class LambdaMouseListener : public juce::MouseListener
{
public:
    using EventFunction = std::function<void (const juce::MouseEvent&)>;

    // A juce component keeps only a pointer to a listener added to it, so this object must be
    // removed from the component before it is destroyed.
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseMagnify (const juce::MouseEvent& e, float scaleFactor) override;

    // These start empty, so an owner sets just the events it wants.
    EventFunction onMove, onEnter, onExit, onDown, onDrag, onUp, onDoubleClick;
    std::function<void (const juce::MouseEvent&, const juce::MouseWheelDetails&)> onWheelMove;
    std::function<void (const juce::MouseEvent&, float)> onMagnify;
};

} // namespace vaxo
