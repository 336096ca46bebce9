#pragma once

#include "engine/product/QorsResources.h"

#include <memory>

namespace juce
{
class LookAndFeel;
}

/** The product's resources: the packed archive "box_main.bin", the product
    look-and-feel under "/interface" and the product catalog.
*/
class Resources : public QorsResources
{
public:
    explicit Resources (const Settings& settings);
    ~Resources() override;

    /** The defaults the product runs with: free preset slots, and an empty or
        missing user database restored from the factory one. */
    static Settings createSettings();

    /** Makes the product look-and-feel on the repository. The editor layer
        sets it; a program without that layer keeps a plain JUCE look. */
    using LookAndFeelFactory = std::unique_ptr<juce::LookAndFeel> (*) (zt::StuffRepository&);
    static void setLookAndFeelFactory (LookAndFeelFactory factory) noexcept;
    static LookAndFeelFactory getLookAndFeelFactory() noexcept;

protected:
    bool loadResources (zt::StuffRepository& repository) override;
    void createLookAndFeel (zt::StuffRepository& repository) override;
    std::unique_ptr<zt::PluginCatalog> createCatalog() override;
};
