/*
 * Fetches a typeface from the resource repository and, when the resources or the repository are
 * missing, gives JUCE's default font at the requested height.
 */
#include "product_ui/QorsLookAndFeelPalette.h"

#include "framework/resources/PluginResources.h"
#include "framework/resources/StuffRepository.h"

juce::Font QorsLookAndFeelPalette::getFont (const juce::String& faceName, float height)
{
    if (auto* resources = zt::PluginResources::getInstance())
        if (auto* repository = resources->getStuffRepository())
            return repository->getFont (faceName, height);

    return juce::Font (height);
}
