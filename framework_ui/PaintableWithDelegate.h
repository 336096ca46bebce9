#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** Lets a component hand its painting to another object (a look-and-feel or
    the editor that lays it out) without a subclass per look. */
class PaintableWithDelegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void paintPaintable (juce::Component& component, juce::Graphics& g) = 0;
    };

    virtual ~PaintableWithDelegate() = default;

    /** Not owned; null paints the component the plain way. */
    void setPaintDelegate (Delegate* newDelegate) noexcept { delegate = newDelegate; }
    Delegate* getPaintDelegate() const noexcept { return delegate; }

protected:
    /** True when a delegate painted. */
    bool paintThroughDelegate (juce::Component& component, juce::Graphics& g);

private:
    Delegate* delegate = nullptr;
};

} // namespace zt
