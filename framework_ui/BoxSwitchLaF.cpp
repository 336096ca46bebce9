/*
 * Decodes the images of both toggle states at construction and only chooses among them when
 * painting, so a paint asks the box for nothing. Fallbacks for absent images are settled during
 * loading, except that an absent disabled image stays empty and is handled in the paint. A null
 * box or an unknown layout leaves both sets empty.
 */
#include "framework_ui/BoxSwitchLaF.h"

#include <array>
#include <utility>

namespace zt::box
{

namespace
{
    // Image names of the toggled-on and toggled-off state, by layout.
    constexpr std::array<std::pair<const char*, const char*>, 8> layoutImageNames { {
        { "on", "off" }, { "off", "on" }, { "up", "down" }, { "down", "up" },
        { "left", "right" }, { "right", "left" }, { "in", "out" }, { "out", "in" },
    } };
}

SwitchLaF::SwitchLaF (Box* boxToDraw, int layout, int releaseDelaySeconds)
    : StationaryWidgetLookAndFeelBase (boxToDraw, releaseDelaySeconds)
{
    if (box == nullptr || layout < 0 || layout >= (int) layoutImageNames.size())
        return;

    onImages = loadImageSet (layoutImageNames[(size_t) layout].first);
    offImages = loadImageSet (layoutImageNames[(size_t) layout].second);
}

SwitchLaF::~SwitchLaF()
{
    // Let go of the images first, so the base can release frames that only the box holds.
    onImages = {};
    offImages = {};
}

SwitchLaF::ImageSet SwitchLaF::loadImageSet (const juce::String& name) const
{
    // Takes the first candidate that decodes, so the order of the names is their priority.
    auto firstOf = [this] (std::initializer_list<juce::String> names, const ScaledImage& fallback)
    {
        for (const auto& candidate : names)
            if (auto image = box->getImage (candidate); ! image.isNull())
                return image;

        return fallback;
    };

    ImageSet set;
    set.normal = box->getImage (name);
    set.over = firstOf ({ name + "_over", name + "-over" }, set.normal);
    // Needs set.over filled in first. With only "on" and "on_over" in the box, pressed becomes
    // "on_over". "mid" carries no state name, so both toggle states share it.
    set.pressed = firstOf ({ name + "_pressed", name + "-pressed", "mid" }, set.over);
    // Stays empty when nothing matches, which tells drawButtonBackground to fade the normal image
    // instead.
    set.disabled = firstOf ({ name + "_disabled", name + "-disabled", "disabled" }, {});
    return set;
}

void SwitchLaF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const juce::Graphics::ScopedSaveState saved (g);
    const auto& set = button.getToggleState() ? onImages : offImages;

    // Being disabled is tested first, so it outranks pressed and highlighted.
    if (button.isEnabled())
    {
        g.setOpacity (1.0f);
        (shouldDrawButtonAsDown ? set.pressed : shouldDrawButtonAsHighlighted ? set.over : set.normal).drawAt (g, 0, 0);
    }
    else if (! set.disabled.isNull())
    {
        g.setOpacity (1.0f);
        set.disabled.drawAt (g, 0, 0);
    }
    else
    {
        g.setOpacity (getSpriteOpacity (button));
        set.normal.drawAt (g, 0, 0);
    }
}

} // namespace zt::box
