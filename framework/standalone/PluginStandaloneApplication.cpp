#include "framework/standalone/PluginStandaloneApplication.h"

#include "framework/standalone/WindowRaiser.h"

#include "ProductIdentity.h"

#include <iostream>

namespace zt
{

PluginStandaloneApplication::~PluginStandaloneApplication()
{
    // The window saves the settings as it goes; the lock is released after.
    xEventQueueWatch.reset();
    window.reset();
    quitSignals.reset();
    instanceLock.reset();
}

const juce::String PluginStandaloneApplication::getApplicationName()
{
    return identity::product;
}

const juce::String PluginStandaloneApplication::getApplicationVersion()
{
    return identity::version;
}

bool PluginStandaloneApplication::moreThanOneInstanceAllowed()
{
    return true;
}

void PluginStandaloneApplication::initialise (const juce::String&)
{
    if (instanceLock == nullptr)
    {
        const auto userFolder = PluginStandaloneWindow::getSettingsFile().getParentDirectory();
        instanceLock = std::make_unique<InstanceLock> (InstanceLock::getRuntimeFolder (userFolder), "qor-sorvalen");
    }

    if (! instanceLock->isHeld())
    {
        const auto reached = instanceLock->askHolderToComeForward();
        std::cerr << identity::product << " is already running for this user"
                  << (reached ? "; its window has been brought to the front." : ".") << std::endl;
        quit();
        return;
    }

    instanceLock->onAnotherStart = [this] { bringWindowToFront(); };

    if (quitSignals == nullptr)
        quitSignals = std::make_unique<QuitSignals> ([this] { systemRequestedQuit(); });

    // The old window goes before the new one is built: only one core may
    // own the audio device and the settings file at a time.
    xEventQueueWatch.reset();
    window.reset();
    window = std::make_unique<PluginStandaloneWindow> (identity::product, juce::Colour (0xffadd8e6));
    window->setVisible (true);
    xEventQueueWatch = std::make_unique<XEventQueueWatch> (*window);
}

void PluginStandaloneApplication::bringWindowToFront()
{
    if (window == nullptr)
        return;

    if (window->isMinimised())
        window->setMinimised (false);

    WindowRaiser::raise (*window);
}

void PluginStandaloneApplication::systemRequestedQuit()
{
    // Through the window, which says first when its files cannot be written.
    if (window != nullptr)
        window->requestQuit();
    else
        quit();
}

void PluginStandaloneApplication::shutdown()
{
}

void PluginStandaloneApplication::anotherInstanceStarted (const juce::String&)
{
}

} // namespace zt
