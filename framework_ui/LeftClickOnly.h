#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** Makes a button react to the left mouse button only: the right button is
    for context menus and the middle one for nothing, and neither may press,
    click or light the button. */
template <typename ButtonType>
class LeftClickOnly : public ButtonType
{
public:
    using ButtonType::ButtonType;

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (e.mods.isLeftButtonDown())
            ButtonType::mouseDown (e);
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (e.mods.isLeftButtonDown())
            ButtonType::mouseDrag (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (e.mods.isLeftButtonDown())
            ButtonType::mouseUp (e);
    }

    void focusGained (juce::Component::FocusChangeType cause) override
    {
        // A right click takes the focus too; the button would then draw itself pressed.
        if (this->isMouseButtonDown() && ! juce::ModifierKeys::currentModifiers.isLeftButtonDown())
            return;

        ButtonType::focusGained (cause);
    }
};

} // namespace zt
