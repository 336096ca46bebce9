/*
 * Starts a program with fork and execve and follows it until its exit has been collected. The
 * constructor sets pid, and isRunning polls that pid without blocking. sendSignal, waitForExit and
 * stop go through isRunning, so whichever call first sees the exit has reap store the code and set
 * pid to -1. From then on no signal can reach a foreign process that was given the same number.
 */
#include "tests/e2e/ScopedProcess.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

extern char** environ;

ScopedProcess::ScopedProcess (const juce::StringArray& arguments, const juce::StringArray& environment,
                              const juce::File& log, int passFd)
    : logFile (log)
{
    // Everything the child needs is built before fork: only async-signal-safe
    // calls run between fork and exec.
    std::map<std::string, std::string> variables;

    for (auto** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text (*entry);
        const auto equals = text.find ('=');

        if (equals != std::string::npos)
            variables[text.substr (0, equals)] = text.substr (equals + 1);
    }

    // Runs after the inherited variables, so an entry given here wins. Only the first "=" splits:
    // "A=b=c" sets A to "b=c".
    for (const auto& entry : environment)
        variables[entry.upToFirstOccurrenceOf ("=", false, false).toStdString()]
            = entry.fromFirstOccurrenceOf ("=", false, false).toStdString();

    std::vector<std::string> environmentTexts;

    for (const auto& [name, value] : variables)
        environmentTexts.push_back (name + "=" + value);

    std::vector<std::string> argumentTexts;

    for (const auto& argument : arguments)
        argumentTexts.push_back (argument.toStdString());

    // These pointers lead into argumentTexts and environmentTexts, which must stay unchanged until
    // execve has run.
    std::vector<char*> argv, envp;

    for (auto& text : argumentTexts)
        argv.push_back (text.data());

    for (auto& text : environmentTexts)
        envp.push_back (text.data());

    argv.push_back (nullptr);
    envp.push_back (nullptr);

    const auto logPath = logFile.getFullPathName().toStdString();
    const auto parent = getpid();

    pid = fork();

    if (pid == 0)
    {
        prctl (PR_SET_PDEATHSIG, SIGKILL);

        // If the parent died before prctl took effect, no death signal would come. A changed
        // parent id reveals that case.
        if (getppid() != parent)
            _exit (127);

        const auto logFd = open (logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);

        if (logFd >= 0)
        {
            dup2 (logFd, STDOUT_FILENO);
            dup2 (logFd, STDERR_FILENO);
        }

        const auto nullFd = open ("/dev/null", O_RDONLY);

        if (nullFd >= 0)
            dup2 (nullFd, STDIN_FILENO);

        if (passFd >= 0)
        {
            // dup2 clears close-on-exec on its copy, but from 3 to 3 it does nothing, so the flag
            // is cleared by hand.
            if (passFd == 3)
                fcntl (3, F_SETFD, 0);
            else
                dup2 (passFd, 3);
        }

        // A new process group keeps the test's terminal signals away from it.
        setpgid (0, 0);
        execve (argv[0], argv.data(), envp.data());
        _exit (127);
    }
}

ScopedProcess::~ScopedProcess()
{
    stop();
}

void ScopedProcess::reap (int status)
{
    // A process ended by SIGKILL (9) reports 137.
    if (WIFEXITED (status))
        exitCode = WEXITSTATUS (status);
    else if (WIFSIGNALED (status))
        exitCode = 128 + WTERMSIG (status);

    pid = -1;
}

bool ScopedProcess::isRunning()
{
    if (pid <= 0)
        return false;

    int status = 0;

    if (waitpid (pid, &status, WNOHANG) == pid)
    {
        reap (status);
        return false;
    }

    return true;
}

bool ScopedProcess::sendSignal (int signal)
{
    return isRunning() && kill (pid, signal) == 0;
}

bool ScopedProcess::waitForExit (int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    while (isRunning())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        juce::Thread::sleep (20);
    }

    return true;
}

void ScopedProcess::stop (int graceMs)
{
    if (! sendSignal (SIGTERM))
        return;

    if (! waitForExit (graceMs) && pid > 0)
    {
        kill (pid, SIGKILL);
        // SIGKILL cannot be caught, so this wait mainly collects the exit and leaves no zombie.
        waitForExit (5000);
    }
}
