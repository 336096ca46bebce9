/*
 * A signal's byte goes through a non-blocking pipe to a message-loop callback that calls the quit
 * function. The pipe ends and saved actions are file-wide because a plain signal handler gets no
 * object pointer. The constructor installs the handlers after the pipe is ready, and the
 * destructor restores the old ones before closing it.
 */
#include "framework/standalone/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace zt
{

namespace
{
    constexpr int quitSignals[] = { SIGINT, SIGTERM, SIGHUP };

    // Read and written from the signal handler: plain ints only.
    volatile sig_atomic_t writeEnd = -1;
    int readEnd = -1;
    struct sigaction previousActions[std::size (quitSignals)];

    extern "C" void onQuitSignal (int)
    {
        // Only async-signal-safe calls here; a full pipe already holds a byte.
        const char byte = 'q';
        const auto savedErrno = errno;

        if (writeEnd >= 0)
            [[maybe_unused]] const auto written = ::write (writeEnd, &byte, 1);

        errno = savedErrno;
    }
} // namespace

QuitSignals::QuitSignals (std::function<void()> quitFunction)
    : quit (std::move (quitFunction))
{
    jassert (readEnd < 0); // one object at a time

    int ends[2];

    if (::pipe2 (ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    readEnd = ends[0];
    writeEnd = ends[1];

    juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int descriptor)
    {
        char bytes[16];
        auto received = false;

        // Drains the pipe, so three signals waiting together cause one quit call; the read returns
        // -1 once it is empty.
        while (::read (descriptor, bytes, sizeof (bytes)) > 0)
            received = true;

        if (received && quit != nullptr)
            quit();
    });

    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;

    active = true;

    // With sigaction before "&& active", one failure doesn't stop the remaining handlers from
    // being installed.
    for (size_t i = 0; i < std::size (quitSignals); ++i)
        active = ::sigaction (quitSignals[i], &action, &previousActions[i]) == 0 && active;
}

QuitSignals::~QuitSignals()
{
    // Without a pipe no handler was installed, so nothing needs restoring.
    if (readEnd < 0)
        return;

    for (size_t i = 0; i < std::size (quitSignals); ++i)
        ::sigaction (quitSignals[i], &previousActions[i], nullptr);

    juce::LinuxEventLoop::unregisterFdCallback (readEnd);

    const auto oldWriteEnd = writeEnd;
    writeEnd = -1;
    ::close (oldWriteEnd);
    ::close (readEnd);
    readEnd = -1;
}

} // namespace zt
