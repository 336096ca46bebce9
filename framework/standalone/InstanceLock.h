#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace zt
{

/** One running copy of the program per user. The first copy holds a lock on
    a file in the given folder and listens on a socket beside it; a later copy
    finds the lock taken, knocks on the socket so that the first copy brings
    its window to the front, and quits. Each user has a runtime folder of
    their own, so the copies of two users never meet.

    The lock goes with the process, also when it is killed. Built and used on
    the message thread.
*/
class InstanceLock
{
public:
    /** Takes the lock on folder/<name>.lock, or finds it taken. */
    InstanceLock (const juce::File& folder, const juce::String& name);
    ~InstanceLock();

    InstanceLock (const InstanceLock&) = delete;
    InstanceLock& operator= (const InstanceLock&) = delete;

    /** True unless another copy holds the lock. A lock that cannot be set up
        at all (no folder) does not keep the program from running. */
    bool isHeld() const noexcept { return held; }

    /** Asks the copy that holds the lock to come to the front; false when it
        cannot be reached. */
    bool askHolderToComeForward() const;

    /** Called on the message thread, in the copy that holds the lock, each
        time a later copy asks it to come forward. */
    std::function<void()> onAnotherStart;

    /** $XDG_RUNTIME_DIR when it is set to an existing absolute folder, else
        the fallback (the user folder). */
    static juce::File getRuntimeFolder (const juce::File& fallback);

private:
    void listen();

    const juce::File lockFile, socketFile;
    int lockDescriptor = -1, listenDescriptor = -1;
    bool held = true;
};

} // namespace zt
