#include "framework/standalone/PluginStandaloneApplication.h"

namespace zt
{

PluginStandaloneApplication::~PluginStandaloneApplication()
{
    window.reset();
}

const juce::String PluginStandaloneApplication::getApplicationName()
{
    return "Qor Sorvalen";
}

const juce::String PluginStandaloneApplication::getApplicationVersion()
{
    return "1.1.9";
}

bool PluginStandaloneApplication::moreThanOneInstanceAllowed()
{
    return false;
}

void PluginStandaloneApplication::initialise (const juce::String&)
{
    // The old window goes before the new one is built: only one core may
    // own the audio device and the settings file at a time.
    window.reset();
    window = std::make_unique<PluginStandaloneWindow> ("Qor Sorvalen", juce::Colour (0xffadd8e6));
    window->setVisible (true);
}

void PluginStandaloneApplication::shutdown()
{
}

void PluginStandaloneApplication::anotherInstanceStarted (const juce::String&)
{
}

} // namespace zt
