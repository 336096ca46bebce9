#pragma once

#include "framework/standalone/InstanceLock.h"
#include "framework/standalone/PluginStandaloneWindow.h"
#include "framework/standalone/QuitSignals.h"
#include "framework/standalone/XEventQueueWatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zt
{

/** The application object of the standalone program: one copy per user
    (a later start brings the running copy's window to the front), it owns
    the host window from initialise until it is deleted, and it quits in
    order on SIGINT, SIGTERM and SIGHUP as from the title bar.
*/
class PluginStandaloneApplication : public juce::JUCEApplication
{
public:
    PluginStandaloneApplication() = default;
    ~PluginStandaloneApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    /** True: JUCE's own lock is machine-wide and would keep a second user
        from starting at all; the instance lock is the user's own. */
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;

    // A refused second copy quits from initialise without building a window
    // and still runs shutdown, so shutdown must do nothing.
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    /** A quit from the system or a signal goes through the window's requestQuit. */
    void systemRequestedQuit() override;

    PluginStandaloneWindow* getWindow() const noexcept { return window.get(); }

    /** Brings the window to the front, out of the task bar when minimised. */
    void bringWindowToFront();

private:
    std::unique_ptr<InstanceLock> instanceLock;
    std::unique_ptr<QuitSignals> quitSignals;
    std::unique_ptr<PluginStandaloneWindow> window;
    std::unique_ptr<XEventQueueWatch> xEventQueueWatch;

    JUCE_DECLARE_NON_COPYABLE (PluginStandaloneApplication)
};

} // namespace zt
