// The test product of the editor tests: the framework reaches it only through these factories.
#include "framework/core/PluginFactories.h"
#include "framework/core/PluginSetup.h"
#include "framework/resources/PluginResources.h"
#include "tests/framework_ui/CarerTestSetup.h"
#include "tests/framework_ui/PluginEditorComponentTestSupport.h"

namespace
{
// Reads the slot count anew on each call, so a PresetSlotsForNextResources alive at that moment
// decides it; otherwise it is 128.
zt::PluginResources::Settings createSettings()
{
    zt::PluginResources::Settings settings;
    settings.checkInstallation = false;
    settings.presetSlotsPerBank = qs::test::PresetSlotsForNextResources::current();
    return settings;
}
} // namespace

std::unique_ptr<zt::PluginResources> createPluginResources()
{
    auto resources = std::make_unique<zt::PluginResources> (createSettings());

    // Only resources that initialised are handed out. On failure the caller gets null and the
    // half-made object is deleted on return.
    if (resources->initialise())
        return resources;

    return nullptr;
}

std::unique_ptr<zt::PluginSetup> createPluginSetup()
{
    return std::make_unique<qs::test::CarerTestSetup>();
}
