#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace zt
{

/** A thread that runs one function object.

    The job polls juce::Thread::currentThreadShouldExit() (or waits on the thread's
    own event) to honour a stop request.
*/
class LambdaThread : public juce::Thread
{
public:
    explicit LambdaThread (const juce::String& name);

    /** Stops a thread that is still running before its job goes away. */
    ~LambdaThread() override;

    /** Starts the thread with the given job. While the thread runs, the call does
        nothing: the running job is kept and no second run starts.
    */
    void launch (std::function<void()> newJob);

    void run() override;

protected:
    std::function<void()> job;

private:
    JUCE_DECLARE_NON_COPYABLE (LambdaThread)
};

} // namespace zt
