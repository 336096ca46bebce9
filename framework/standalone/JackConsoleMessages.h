#pragma once

#include <atomic>

namespace zt
{

/** Keeps libjack's messages out of the terminal unless JACK is the chosen
    device type. Probing the device types opens a JACK client, and without a
    running server libjack prints "Cannot connect to server socket" lines to
    stderr; once JUCE opens a JACK device it installs handlers of its own.
*/
class JackConsoleMessages
{
public:
    /** Installs the handlers in libjack when it is there (nothing otherwise)
        and sets whether its messages reach stderr. */
    static void install (bool showMessages);

    /** Whether libjack was found and the handlers installed. */
    static bool isInstalled() noexcept { return installed; }

private:
    static void handleMessage (const char* message);

    static inline std::atomic<bool> installed { false };
    static inline std::atomic<bool> shown { false };
};

} // namespace zt
