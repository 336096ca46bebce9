// The program's top level: how the product is put together on the framework.
#include "framework/core/PluginFactories.h"
#include "framework/standalone/PluginStandaloneApplication.h"
#include "product_ui/ProductUi.h"

namespace
{
// The product's factories that the framework calls back.
[[gnu::used]] constexpr PluginFactories productFactories { &createPluginFilter, &createPluginResources, &createPluginSetup };
} // namespace

int main (int argc, char* argv[])
{
    installProductUi();

    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return new zt::PluginStandaloneApplication(); };
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
