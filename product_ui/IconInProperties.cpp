/*
 * Looks up a button's drawable by the name in its properties, works out size and then position
 * from further properties, and draws it into the given area.
 */
#include "product_ui/IconInProperties.h"

#include "framework/resources/StuffRepository.h"

IconInProperties::IconInProperties (const zt::StuffRepository* repositoryToUse)
    : repository (repositoryToUse)
{
}

void IconInProperties::drawIcon (juce::Graphics& g, const juce::Button& button, juce::Rectangle<float> area) const
{
    const auto& properties = button.getProperties();
    const juce::Identifier iconOn ("drawableIconOn"), icon ("drawableIcon");

    // A button that is on but has no icon for that state falls back to the plain one.
    const auto* nameProperty = button.getToggleState() && properties.contains (iconOn) ? properties.getVarPointer (iconOn)
                                                                                      : properties.getVarPointer (icon);
    if (nameProperty == nullptr || repository == nullptr)
        return;

    auto* drawable = repository->getDrawable (nameProperty->toString());

    if (drawable == nullptr)
        return;

    const auto own = drawable->getDrawableBounds();
    auto number = [&properties] (const char* name, float otherwise)
    {
        const auto* value = properties.getVarPointer (name);
        return value != nullptr ? (float) static_cast<double> (*value) : otherwise;
    };

    auto w = number ("wIcon", own.getWidth());
    auto h = number ("hIcon", own.getHeight());
    // Sizes are settled first because positions depend on them. In an area 40 wide, wIcon -10
    // gives 30, and xIcon -5 then gives 40 - 30 - 5 = 5.
    w = w < 0.0f ? area.getWidth() + w : w;
    h = h < 0.0f ? area.getHeight() + h : h;

    auto x = number ("xIcon", area.getX() + area.getWidth() / 2.0f - w / 2.0f);
    auto y = number ("yIcon", area.getY() + area.getHeight() / 2.0f - h / 2.0f);
    x = x < 0.0f ? area.getWidth() - w + x : x;
    y = y < 0.0f ? area.getHeight() - h + y : y;

    if (w <= 0.0f || h <= 0.0f)
        return;

    // The drawable keeps its proportions and sits at the box's top left.
    drawable->drawWithin (g, { x, y, w, h }, juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop, 1.0f);
}
