#include "framework/util/LambdaThread.h"

namespace zt
{

LambdaThread::LambdaThread (const juce::String& name)
    : juce::Thread (name)
{
}

LambdaThread::~LambdaThread()
{
    // juce::Thread would stop a running thread only after our job is gone, while the
    // job may still be executing; stop it first so the job outlives its run.
    stopThread (-1);
    job = nullptr;
}

void LambdaThread::launch (std::function<void()> newJob)
{
    if (! isThreadRunning())
        job = std::move (newJob);

    startThread();
}

void LambdaThread::run()
{
    if (job)
        job();
}

} // namespace zt
