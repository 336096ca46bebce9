#pragma once

#include "framework/standalone/PluginStandaloneWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zt
{

/** The application object of the standalone program: one instance only, it
    owns the host window from initialise until it is deleted.
*/
class PluginStandaloneApplication : public juce::JUCEApplication
{
public:
    PluginStandaloneApplication() = default;
    ~PluginStandaloneApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;

    // A refused second instance never calls initialise but still runs
    // shutdown, so shutdown must do nothing.
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;

    PluginStandaloneWindow* getWindow() const noexcept { return window.get(); }

private:
    std::unique_ptr<PluginStandaloneWindow> window;

    JUCE_DECLARE_NON_COPYABLE (PluginStandaloneApplication)
};

} // namespace zt
