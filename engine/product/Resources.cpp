/*
 * Supplies the product's own pieces to the shared resource loading: the packed archive, the
 * look-and-feel object and the catalog. createPluginResources builds the object from
 * createSettings, initialises it and hands it out only when that succeeded. The look-and-feel
 * factory is one pointer shared by the whole program, so setting it later does not change an
 * object already made.
 */
#include "engine/product/Resources.h"

#include "engine/product/Catalog.h"
#include "framework/core/PluginFactories.h"
#include "framework/resources/StuffRepository.h"
#include "framework/util/ScopedTimeMeasurement.h"

#include "BoxMainArchive.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    // Set once by the program's top level (installProductUi) before the resources load; without
    // one the resources get JUCE's plain look.
    Resources::LookAndFeelFactory lookAndFeelFactory = nullptr;
}

Resources::Resources (const Settings& settingsToUse)
    : QorsResources (settingsToUse)
{
}

Resources::~Resources() = default;

zt::PluginResources::Settings Resources::createSettings()
{
    return Settings().withPresetSlotsPerBank (0).withRestoreUserDatabase (true);
}

bool Resources::loadResources (zt::StuffRepository& stuff)
{
    const auto archive = getSystemFolder().getChildFile (zt::BoxMainArchive::fileName);

    if (stuff.loadArchive (archive, zt::BoxMainArchive::expectedDigest))
        return true;

    // The full path goes into the error text, which is what a user gets to see when the plug-in
    // could not start.
    lastInitialisationError() = "unable to load: " + archive.getFullPathName();
    return false;
}

void Resources::setLookAndFeelFactory (LookAndFeelFactory factory) noexcept
{
    lookAndFeelFactory = factory;
}

Resources::LookAndFeelFactory Resources::getLookAndFeelFactory() noexcept
{
    return lookAndFeelFactory;
}

void Resources::createLookAndFeel (zt::StuffRepository& stuff)
{
    // Both branches register under the same path, so a lookup there does not depend on the editor
    // layer.
    if (lookAndFeelFactory != nullptr)
        stuff.addObject ("/interface", lookAndFeelFactory (stuff));
    else
        stuff.addObject ("/interface", std::make_unique<juce::LookAndFeel_V4>());
}

std::unique_ptr<zt::PluginCatalog> Resources::createCatalog()
{
    return std::make_unique<Catalog>();
}

std::unique_ptr<zt::PluginResources> createPluginResources()
{
    // Declared before the resources, so it outlives them and also spans the destruction of an
    // object that failed to initialise.
    const zt::ScopedTimeMeasurement measurement ("createPluginResources", juce::Logger::getCurrentLogger());

    auto resources = std::make_unique<Resources> (Resources::createSettings());

    if (resources->initialise() && resources->isInitialised())
        return resources;

    return nullptr;
}
