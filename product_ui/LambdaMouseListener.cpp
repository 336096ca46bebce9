/*
 * Forwards each JUCE mouse callback to the matching function member, so a listener can be put
 * together from lambdas without a new subclass.
 */
#include "product_ui/LambdaMouseListener.h"

namespace vaxo
{

namespace
{
    // Calling an empty std::function throws std::bad_function_call, so unset handlers are skipped
    // and an owner sets only those it needs. The variadic arguments let the one-argument events
    // share this helper with the wheel and magnify events, which pass two.
    template <typename Function, typename... Args>
    void callIfSet (const Function& function, const Args&... args)
    {
        if (function != nullptr)
            function (args...);
    }
} // namespace

void LambdaMouseListener::mouseMove (const juce::MouseEvent& e)        { callIfSet (onMove, e); }
void LambdaMouseListener::mouseEnter (const juce::MouseEvent& e)       { callIfSet (onEnter, e); }
void LambdaMouseListener::mouseExit (const juce::MouseEvent& e)        { callIfSet (onExit, e); }
void LambdaMouseListener::mouseDown (const juce::MouseEvent& e)        { callIfSet (onDown, e); }
void LambdaMouseListener::mouseDrag (const juce::MouseEvent& e)        { callIfSet (onDrag, e); }
void LambdaMouseListener::mouseUp (const juce::MouseEvent& e)          { callIfSet (onUp, e); }
void LambdaMouseListener::mouseDoubleClick (const juce::MouseEvent& e) { callIfSet (onDoubleClick, e); }

void LambdaMouseListener::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    callIfSet (onWheelMove, e, wheel);
}

void LambdaMouseListener::mouseMagnify (const juce::MouseEvent& e, float scaleFactor)
{
    callIfSet (onMagnify, e, scaleFactor);
}

} // namespace vaxo
