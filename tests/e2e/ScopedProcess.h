#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

/** A child process that a test starts and always stops: the destructor
    sends SIGTERM, then SIGKILL after a grace period. The child also dies with
    the test process (PR_SET_PDEATHSIG), so a crashing test leaves nothing
    behind. Its output goes to a log file for the failure messages.
*/
class ScopedProcess
{
public:
    /** environment holds "NAME=value" entries added to (or replacing those of)
        the test's own environment. When passFd is 0 or more, that descriptor
        stays open in the child as descriptor 3.
    */
    ScopedProcess (const juce::StringArray& arguments, const juce::StringArray& environment,
                   const juce::File& logFile, int passFd = -1);
    ~ScopedProcess();

    ScopedProcess (const ScopedProcess&) = delete;
    ScopedProcess& operator= (const ScopedProcess&) = delete;

    bool isRunning();
    pid_t getPid() const noexcept { return pid; }

    /** Sends a signal; false when the process is gone. */
    bool sendSignal (int signal);

    /** Waits for the exit; false on timeout. */
    bool waitForExit (int timeoutMs);

    /** The exit code, or 128 + the signal number; -1 while running or unknown. */
    int getExitCode() const noexcept { return exitCode; }

    juce::String readLog() const { return logFile.loadFileAsString(); }

    /** Stops the process: SIGTERM, then SIGKILL after graceMs. The grace is
        long because a JACK server killed outright keeps its place in the
        machine's registry of servers, which holds only a few. */
    void stop (int graceMs = 15000);

private:
    void reap (int status);

    pid_t pid = -1;
    int exitCode = -1;
    juce::File logFile;
};
