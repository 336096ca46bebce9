#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{
class StuffRepository;
}

/** Draws a button's icon as its component properties describe it:
    "drawableIcon" (and "drawableIconOn" while the toggle state is on) name a
    drawable of the repository; "xIcon", "yIcon", "wIcon" and "hIcon" place
    it. Without a position the icon is centred, without a size it keeps the
    drawable's own; a negative position counts from the right or bottom edge
    and a negative size is taken off the area's. A name the repository does
    not hold draws nothing.
*/
class IconInProperties
{
public:
    /** The repository is not owned and may be null (no icons then). */
    explicit IconInProperties (const zt::StuffRepository* repository);

    void drawIcon (juce::Graphics& g, const juce::Button& button, juce::Rectangle<float> area) const;

protected:
    const zt::StuffRepository* repository;
};
