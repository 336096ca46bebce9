#pragma once

#include "framework_ui/Box.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt::box
{

/** The alpha of the colour under this id is the opacity of a disabled sprite
    widget; the sprite widgets set it to half for themselves. */
inline constexpr int disabledAlphaColourId = 0x2000a000;

/** The opacity a sprite widget draws at: 1 when enabled, else the alpha of
    its disabledAlphaColourId colour. */
float getSpriteOpacity (const juce::Component& component);

/** A look-and-feel that draws a widget from a sprite archive it does not own.

    The release delay says what happens to the box's decoded frames when the
    look-and-feel goes: -1 keeps them, 0 releases those nobody holds at once,
    N > 0 releases them N seconds later.
*/
class LookAndFeelBase : public juce::LookAndFeel_V4
{
public:
    LookAndFeelBase (Box* box, int releaseDelaySeconds);
    ~LookAndFeelBase() override;

    /** Inside where the box's hit-test mask is opaque; everywhere without a mask. */
    virtual bool hitTest (juce::Component& component, int x, int y);

protected:
    Box* const box;

private:
    const int frameReleaseDelaySeconds;

    JUCE_DECLARE_NON_COPYABLE (LookAndFeelBase)
};

} // namespace zt::box
