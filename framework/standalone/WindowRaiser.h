#pragma once

namespace juce { class Component; }

namespace zt
{

/** Brings a desktop window above all others. A window manager does it on the
    activation request that Component::toFront sends; on an X server without
    one, only a direct restack of the native window does, so both are made.
*/
class WindowRaiser
{
public:
    static void raise (juce::Component& window);
};

} // namespace zt
