#pragma once

// What the look-and-feel tests share: the product resources over the staged
// installation (for the archive's faces and drawables) and painting into an
// image whose pixels a test reads.
#include "framework/core/PluginFactories.h"
#include "framework/resources/PlatformFolders.h"
#include "framework/resources/PluginResources.h"
#include "framework/resources/StuffRepository.h"
#include "tests/support/TemporaryFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>

namespace qs::test
{
/** The product resources made from the staged installation, with the user
    folder in a temporary folder. */
class StagedResources
{
public:
    StagedResources()
        : resources (createPluginResources())
    {
    }

    zt::StuffRepository& getRepository() const { return *resources->getStuffRepository(); }
    bool isReady() const { return resources != nullptr; }

private:
    const TemporaryFolder temporary { "qs_product_ui" };
    const zt::PlatformFolders::ScopedOverride folders { temporary.getChildFile ("user"),
                                                        juce::File (juce::String (QS_STAGE_DIR) + "/share") };
    const std::unique_ptr<zt::PluginResources> resources;
};

/** Paper that no look paints: a pixel of it was left untouched. */
inline const juce::Colour paper { 0xff00ff00 };

/** An image of the size on paper, painted by the function. */
inline juce::Image paint (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (paper);
    draw (g);
    return image;
}

inline juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

/** How many pixels of the image have exactly the colour. */
inline int countPixels (const juce::Image& image, juce::Colour colour)
{
    auto count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y) == colour ? 1 : 0;

    return count;
}

/** Each channel within the tolerance: antialiased text has few pixels of its exact colour. */
inline bool isNear (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

inline int countNear (const juce::Image& image, juce::Colour colour, int tolerance = 3)
{
    auto count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += isNear (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;

    return count;
}

inline std::string describe (juce::Colour colour)
{
    return colour.toDisplayString (true).toStdString();
}
} // namespace qs::test
