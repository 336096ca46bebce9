#pragma once

#include "framework/util/LambdaThread.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

namespace zt
{

/** Starts fire-and-forget threads that each run one job once.

    A finished thread removes and deletes itself through its launcher on the message
    thread; the launcher's destructor stops and deletes whatever still runs, each
    within its own stop timeout.
*/
class LambdaThreadLauncher
{
public:
    struct LaunchRequest
    {
        std::function<void()> job;
        juce::String threadName;
        int stopTimeoutMs = 0;
    };

    class LaunchedThread : public LambdaThread,
                           private juce::AsyncUpdater
    {
    public:
        LaunchedThread (LambdaThreadLauncher& owner, LaunchRequest request);
        ~LaunchedThread() override;

        int getStopTimeoutMs() const noexcept { return stopTimeoutMs; }

        void run() override;

    private:
        void handleAsyncUpdate() override;

        int stopTimeoutMs;
        LambdaThreadLauncher& owner;

        JUCE_DECLARE_NON_COPYABLE (LaunchedThread)
    };

    LambdaThreadLauncher();
    ~LambdaThreadLauncher();

    /** The process-wide launcher, created on first use. */
    static LambdaThreadLauncher& getInstance();

    void launch (LaunchRequest request);

    /** Stops and deletes the thread when it is one of ours; leaves others alone. */
    void remove (LaunchedThread* thread);

    /** Threads launched and not yet removed. */
    int getNumThreads() const;

private:
    std::vector<std::unique_ptr<LaunchedThread>> threads;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (LambdaThreadLauncher)
};

} // namespace zt
