/*
 * Runs one-shot jobs on threads that the launcher owns until they end. launch() stores a
 * LaunchedThread and starts it; when the job returns, the thread posts an async update, and on the
 * message thread that leads to remove(), which takes it off the list and deletes it. One lock
 * guards the list.
 */
#include "framework/util/LambdaThreadLauncher.h"

#include <algorithm>

namespace zt
{

LambdaThreadLauncher::LaunchedThread::LaunchedThread (LambdaThreadLauncher& launcher, LaunchRequest request)
    : LambdaThread (request.threadName),
      stopTimeoutMs (request.stopTimeoutMs),
      owner (launcher)
{
    job = std::move (request.job);
}

LambdaThreadLauncher::LaunchedThread::~LaunchedThread()
{
    // Applies this thread's own timeout first; the base destructor's stopThread (-1) would wait
    // without limit.
    stopThread (stopTimeoutMs);
}

void LambdaThreadLauncher::LaunchedThread::run()
{
    if (job)
        job();

    // Whatever the job captured is released here, on the worker thread.
    job = nullptr;

    // After a stop request the thread is already being taken down, so no removal is posted.
    if (! threadShouldExit())
        triggerAsyncUpdate();
}

void LambdaThreadLauncher::LaunchedThread::handleAsyncUpdate()
{
    // Deletes this object, so nothing may touch it after the call.
    owner.remove (this);
}

LambdaThreadLauncher::LambdaThreadLauncher() = default;

LambdaThreadLauncher::~LambdaThreadLauncher()
{
    std::vector<std::unique_ptr<LaunchedThread>> running;

    {
        // Only the swap needs the lock. The waits below run without it, so a job that calls
        // getNumThreads() while ending is not blocked by them.
        const juce::ScopedLock sl (lock);
        running.swap (threads);
    }

    for (auto& thread : running)
    {
        thread->stopThread (thread->getStopTimeoutMs());
        thread.reset();
    }
}

LambdaThreadLauncher& LambdaThreadLauncher::getInstance()
{
    static LambdaThreadLauncher instance;
    return instance;
}

void LambdaThreadLauncher::launch (LaunchRequest request)
{
    auto thread = std::make_unique<LaunchedThread> (*this, std::move (request));
    auto* started = thread.get();

    // Started under the lock, so that a job finishing at once cannot have its
    // thread removed and deleted while startThread is still using it.
    const juce::ScopedLock sl (lock);
    threads.push_back (std::move (thread));
    started->startThread();
}

void LambdaThreadLauncher::remove (LaunchedThread* thread)
{
    const juce::ScopedLock sl (lock);

    auto found = std::find_if (threads.begin(), threads.end(),
                               [thread] (const auto& t) { return t.get() == thread; });

    if (found == threads.end())
        return;

    auto removed = std::move (*found);
    threads.erase (found);
    removed->stopThread (removed->getStopTimeoutMs());
    removed.reset();
}

int LambdaThreadLauncher::getNumThreads() const
{
    const juce::ScopedLock sl (lock);
    return static_cast<int> (threads.size());
}

} // namespace zt
