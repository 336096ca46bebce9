#include "framework/util/SystemLauncher.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace zt
{

bool isOpenableWebAddress (const juce::URL& url)
{
    const auto text = url.toString (true);

    // Control characters and spaces never belong in an address; a leading
    // "-" would be read by xdg-open as an option.
    for (auto c : text)
        if (c <= ' ' || c == 0x7f)
            return false;

    return url.getScheme().equalsIgnoreCase ("https") && url.getDomain().isNotEmpty();
}

namespace
{
    /** Starts the watcher: a child that starts xdg-open with the argument and
        ends with xdg-open's exit status when xdg-open ends within the grace
        period (127 when it could not be run), else with 0, leaving xdg-open
        to run on without a parent that waits for it (the system reaps it).
        -1 when no child could be made.
    */
    pid_t startWatcher (const juce::String& argument)
    {
        // Everything the children need is made before the fork: this process
        // has other threads, so after it only async-signal-safe calls follow.
        const juce::String program ("xdg-open");
        char* const arguments[] = { const_cast<char*> (program.toRawUTF8()), const_cast<char*> (argument.toRawUTF8()), nullptr };

        const auto watcher = fork();

        if (watcher != 0)
            return watcher;

        // The watcher runs none of this program's signal handlers, and the
        // opener and the viewer it runs block no signal of it.
        for (const auto signalNumber : { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGCHLD })
            signal (signalNumber, SIG_DFL);

        sigset_t noSignals;
        sigemptyset (&noSignals);
        sigprocmask (SIG_SETMASK, &noSignals, nullptr);

        // Nor do they keep this program's files, sockets or terminal output.
        if (const auto devNull = open ("/dev/null", O_RDWR); devNull >= 0)
        {
            dup2 (devNull, STDIN_FILENO);
            dup2 (devNull, STDOUT_FILENO);
            dup2 (devNull, STDERR_FILENO);
        }

        if (close_range (STDERR_FILENO + 1, ~0u, 0) != 0)
            for (int fd = STDERR_FILENO + 1; fd < 1024; ++fd)
                close (fd);

        const auto opener = fork();

        if (opener == 0)
        {
            execvp (arguments[0], arguments);
            _exit (127);
        }

        if (opener < 0)
            _exit (126);

        timespec started {};
        clock_gettime (CLOCK_MONOTONIC, &started);

        for (;;)
        {
            int status = 0;
            const auto ended = waitpid (opener, &status, WNOHANG);

            if (ended == opener)
                _exit (WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status));

            if (ended < 0)
                _exit (125);

            timespec now {};
            clock_gettime (CLOCK_MONOTONIC, &now);
            const auto elapsedMs = (now.tv_sec - started.tv_sec) * 1000 + (now.tv_nsec - started.tv_nsec) / 1000000;

            if (elapsedMs >= openerGracePeriodMs)
                _exit (0);

            const timespec pause { 0, 10 * 1000 * 1000 };
            nanosleep (&pause, nullptr);
        }
    }

    /** The watchers still running, each waited for on the message thread as
        soon as it ends: a child nobody waits for stays defunct. */
    class Openers : private juce::Timer,
                    private juce::DeletedAtShutdown
    {
    public:
        // Gone with the other shutdown objects, while the message loop's
        // timers still exist; watchers still running then end by themselves.
        ~Openers() override { clearSingletonInstance(); }

        static Openers& get() { return *getInstance(); }

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (Openers)

        bool launch (const juce::String& argument, OpenFailedCallback onFailure)
        {
            const auto watcher = startWatcher (argument);

            if (watcher < 0)
            {
                if (onFailure != nullptr)
                    juce::MessageManager::callAsync (std::move (onFailure));

                return false;
            }

            running.push_back ({ watcher, std::move (onFailure) });
            startTimer (pollIntervalMs);
            return true;
        }

        int getNumRunning() const noexcept { return (int) running.size(); }

    private:
        static constexpr int pollIntervalMs = 100;

        struct Opener
        {
            pid_t watcher;
            OpenFailedCallback onFailure;
        };

        void timerCallback() override
        {
            std::vector<OpenFailedCallback> failures;

            running.erase (std::remove_if (running.begin(), running.end(), [&failures] (Opener& opener)
            {
                int status = 0;
                const auto ended = waitpid (opener.watcher, &status, WNOHANG);

                if (ended == 0 || (ended < 0 && errno == EINTR))
                    return false;

                // Only a watcher seen to end other than with 0 opened
                // nothing; one reaped elsewhere is not known to have failed.
                const auto failed = ended == opener.watcher && ! (WIFEXITED (status) && WEXITSTATUS (status) == 0);

                if (failed && opener.onFailure != nullptr)
                    failures.push_back (std::move (opener.onFailure));

                return true;
            }), running.end());

            if (running.empty())
                stopTimer();

            // Called last: a callback may start another opener.
            for (auto& failure : failures)
                failure();
        }

        std::vector<Opener> running;
    };
} // namespace

JUCE_IMPLEMENT_SINGLETON (Openers)

bool openInDefaultBrowser (const juce::URL& url)
{
    return isOpenableWebAddress (url) && Openers::get().launch (url.toString (true), {});
}

bool openWithDefaultHandler (const juce::File& fileOrFolder, OpenFailedCallback onFailure)
{
    // A full path starts with "/", so xdg-open never reads it as an option.
    if (fileOrFolder == juce::File())
        return false;

    return Openers::get().launch (fileOrFolder.getFullPathName(), std::move (onFailure));
}

int getNumRunningOpeners()
{
    return Openers::get().getNumRunning();
}

} // namespace zt
