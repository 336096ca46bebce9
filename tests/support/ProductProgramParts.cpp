// A test program made of the product: put together as the application is.
#include "tests/support/ProgramParts.h"

#include "framework/core/PluginFactories.h"
#include "product_ui/ProductUi.h"

namespace
{
// The product's factories that the framework calls back.
[[gnu::used]] constexpr PluginFactories productFactories { &createPluginFilter, &createPluginResources, &createPluginSetup };
} // namespace

void qs::test::installProgramParts()
{
    installProductUi();
}
