#pragma once

#include "engine/product/QorsResources.h"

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

protected:
    bool loadResources (zt::StuffRepository& repository) override;
    void createLookAndFeel (zt::StuffRepository& repository) override;
    std::unique_ptr<zt::PluginCatalog> createCatalog() override;
};
