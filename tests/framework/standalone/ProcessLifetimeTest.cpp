// The program's life among other processes: signals that end it, and the one
// copy per user.
#include "framework/standalone/InstanceLock.h"
#include "framework/standalone/QuitSignals.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <iterator>

namespace
{
using namespace qs::test;

TEST (QuitSignals, InterruptTermAndHangUpQuitThroughTheMessageLoopAndThePreviousHandlersComeBack)
{
    constexpr int signals[] = { SIGINT, SIGTERM, SIGHUP };
    // One slot per signal, in the order of the array above. They hold what was installed before
    // QuitSignals took over, so they must be filled before it is built; the last loop compares
    // against them.
    struct sigaction before[3] {};

    for (size_t i = 0; i < std::size (signals); ++i)
        ::sigaction (signals[i], nullptr, &before[i]);

    {
        // Declared ahead of quitSignals, whose callback holds a reference to it, so the counter
        // outlives the object that may still call back.
        int quits = 0;
        zt::QuitSignals quitSignals ([&quits] { ++quits; });
        ASSERT_TRUE (quitSignals.isActive());

        for (const auto signal : signals)
        {
            const auto expected = quits + 1;
            // raise() returns only after a handler for the signal has run, so a count that has not
            // moved on the next line proves the callback was put off. In the first round quits is
            // 0 and expected is 1: still 0 here, 1 once the message loop has run.
            ASSERT_EQ (::raise (signal), 0);
            EXPECT_EQ (quits, expected - 1) << "nothing runs inside the signal handler";
            EXPECT_TRUE (runMessageLoopUntil ([&] { return quits == expected; })) << signal;
        }

        // Two signals before the loop runs ask once or twice, never zero times.
        ::raise (SIGTERM);
        ::raise (SIGHUP);
        // The loop above left quits at 3. If the two signals merge the count ends at 4, otherwise
        // it goes on to 5, so the condition accepts both.
        EXPECT_TRUE (runMessageLoopUntil ([&] { return quits >= 4; }));
    }

    for (size_t i = 0; i < std::size (signals); ++i)
    {
        struct sigaction after {};
        ::sigaction (signals[i], nullptr, &after);
        // The inner scope has ended, so the destructor of quitSignals has had its chance to put
        // back each signal's earlier handler.
        EXPECT_EQ (after.sa_handler, before[i].sa_handler) << signals[i];
    }
}

TEST (InstanceLock, ALaterCopyFindsTheLockTakenAndBringsTheFirstForward)
{
    const TemporaryFolder runtime ("qs_instance");

    // Held by pointer so that the lock can be given up in the middle of the test, while the
    // runtime folder still exists.
    auto first = std::make_unique<zt::InstanceLock> (runtime.getFolder(), "qor-sorvalen");
    ASSERT_TRUE (first->isHeld());
    int forwardRequests = 0;
    first->onAnotherStart = [&forwardRequests] { ++forwardRequests; };

    {
        const zt::InstanceLock second (runtime.getFolder(), "qor-sorvalen");
        EXPECT_FALSE (second.isHeld());
        EXPECT_TRUE (second.askHolderToComeForward());
        EXPECT_TRUE (runMessageLoopUntil ([&] { return forwardRequests == 1; }));
    }

    // Another user's runtime folder: a copy of its own.
    const TemporaryFolder otherUser ("qs_instance_other");
    const zt::InstanceLock otherCopy (otherUser.getFolder(), "qor-sorvalen");
    EXPECT_TRUE (otherCopy.isHeld());

    // Once the first copy has gone, the next one takes the lock.
    first.reset();
    const zt::InstanceLock next (runtime.getFolder(), "qor-sorvalen");
    EXPECT_TRUE (next.isHeld());
    // Holding the lock is what makes the answer false here; the second copy above, which did not
    // hold it, got true.
    EXPECT_FALSE (next.askHolderToComeForward()) << "the holder does not knock on its own door";
}

TEST (InstanceLock, ASocketLeftByAKilledCopyDoesNotStopTheNextOne)
{
    const TemporaryFolder runtime ("qs_instance_stale");
    ASSERT_TRUE (runtime.getChildFile ("qor-sorvalen.socket").replaceWithText ("left by a killed copy"));
    ASSERT_TRUE (runtime.getChildFile ("qor-sorvalen.lock").replaceWithText ("12345"));

    zt::InstanceLock lock (runtime.getFolder(), "qor-sorvalen");
    ASSERT_TRUE (lock.isHeld());
    int forwardRequests = 0;
    lock.onAnotherStart = [&forwardRequests] { ++forwardRequests; };

    // Both copies live in one process, so the lock must also refuse a second holder there. A
    // request that gets through shows that the text file found at the socket path did not keep the
    // holder from listening.
    const zt::InstanceLock later (runtime.getFolder(), "qor-sorvalen");
    EXPECT_TRUE (later.askHolderToComeForward());
    EXPECT_TRUE (runMessageLoopUntil ([&] { return forwardRequests == 1; }));
}

TEST (InstanceLock, TheRuntimeFolderComesFromXdgWhenItIsUsable)
{
    const TemporaryFolder runtime ("qs_runtime");
    const juce::File fallback ("/srv/user-folder");
    const auto* previous = std::getenv ("XDG_RUNTIME_DIR");
    // Copied, because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const juce::String saved (previous != nullptr ? previous : "");

    const std::pair<juce::String, juce::File> cases[] = {
        { runtime.getFolder().getFullPathName(), runtime.getFolder() },
        { "relative/runtime", fallback },
        { runtime.getChildFile ("missing").getFullPathName(), fallback },
    };

    for (const auto& [value, expected] : cases)
    {
        setenv ("XDG_RUNTIME_DIR", value.toRawUTF8(), 1);
        EXPECT_EQ (zt::InstanceLock::getRuntimeFolder (fallback), expected) << value;
    }

    unsetenv ("XDG_RUNTIME_DIR");
    EXPECT_EQ (zt::InstanceLock::getRuntimeFolder (fallback), fallback);

    // With no value at the start the variable simply stays unset, as the unsetenv above left it.
    if (previous != nullptr)
        setenv ("XDG_RUNTIME_DIR", saved.toRawUTF8(), 1);
}
} // namespace
