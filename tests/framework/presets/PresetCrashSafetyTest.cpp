// A writer killed at a random moment: the file must stay sound and keep every
// preset whose operation had reported success.

#include "tests/framework/presets/PresetTestSupport.h"

#include <csignal>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using namespace presets_test;
using zt::PresetManager;

// Sizes from a few bytes to more than two pages, so blobs overflow pages.
juce::MemoryBlock contentFor (int i)
{
    juce::MemoryBlock block (static_cast<size_t> ((static_cast<juce::int64> (i) * 7919) % 9000 + 1));
    juce::Random (i).fillBitsRandomly (block.getData(), block.getSize());
    return block;
}

juce::String nameFor (int i)  { return "p" + juce::String (i); }

// Runs in the forked child: only SQLite and the manager, never returns.
[[noreturn]] void writeUntilKilled (const juce::File& file, int first, int reportFd)
{
    PresetManager manager (productName, 0, file);

    if (! manager.open (true, false))
        _exit (2);

    const auto scratch = contentFor (1);

    for (int i = first;; ++i)
    {
        const auto content = contentFor (i);

        if (! manager.insertPreset (0, -1, nameFor (i), i % 1000, &content, true, false))
            _exit (3);

        if (write (reportFd, &i, sizeof (i)) != static_cast<ssize_t> (sizeof (i)))
            _exit (4);

        // Other changes between the inserts, so the kill also meets them.
        const auto last = manager.getNumPresets (0) - 1;

        if (i % 3 == 0 && last > 0 && ! manager.movePreset (0, last, 0, false))
            _exit (5);

        if (i % 4 == 0 && ! (manager.insertPreset (0, 0, "scratch", 0, &scratch, true, false)
                              && manager.removePreset (0, 0, false)))
            _exit (6);
    }
}

// Nothing may unwind into the test program's copy in the child.
[[noreturn]] void keepWriting (const juce::File& file, int first, int reportFd) noexcept
{
    try
    {
        writeUntilKilled (file, first, reportFd);
    }
    catch (...)
    {
        _exit (7);
    }
}

TEST (PresetCrashSafety, AKilledWriterLeavesEveryReportedPresetIntact)
{
    TemporaryFolder temp;
    const auto file = temp.getChildFile ("presets.db");
    ASSERT_TRUE (PresetManager::createDatabase (file));
    {
        PresetManager manager (productName, 0, file);
        ASSERT_TRUE (manager.open (true, false));
        ASSERT_TRUE (manager.insertBank (0, "Crash", {}, false));
    }

    const auto seed = juce::Time::currentTimeMillis();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    juce::Random random (seed);
    std::vector<int> reported;

    for (int round = 0; round < 6; ++round)
    {
        int fds[2];
        ASSERT_EQ (pipe (fds), 0);

        const auto child = fork();
        ASSERT_GE (child, 0);

        if (child == 0)
        {
            close (fds[0]);
            keepWriting (file, round * 1000000, fds[1]);
        }

        close (fds[1]);

        // Wait for the first success, then kill somewhere in what follows.
        int value = 0;
        ASSERT_EQ (read (fds[0], &value, sizeof (value)), static_cast<ssize_t> (sizeof (value)));
        reported.push_back (value);
        juce::Thread::sleep (random.nextInt ({ 1, 200 }));
        kill (child, SIGKILL);

        int status = 0;
        ASSERT_EQ (waitpid (child, &status, 0), child);
        ASSERT_TRUE (WIFSIGNALED (status)) << "the writer stopped on its own with " << WEXITSTATUS (status);

        while (read (fds[0], &value, sizeof (value)) == static_cast<ssize_t> (sizeof (value)))
            reported.push_back (value);

        close (fds[0]);

        EXPECT_EQ (joined (sql (file, "PRAGMA integrity_check")), "ok");
        EXPECT_EQ (joined (sql (file, "PRAGMA foreign_key_check")), "");
    }

    PresetManager manager (productName, 0, file);
    ASSERT_TRUE (manager.open (true, false));
    std::map<juce::String, int> slotOfName;

    for (int s = 0; s < manager.getNumPresets (0); ++s)
        slotOfName[manager.getPresetName (0, s)] = s;

    ASSERT_GT (reported.size(), 6u);

    for (const auto i : reported)
    {
        SCOPED_TRACE (i);
        const auto found = slotOfName.find (nameFor (i));
        ASSERT_NE (found, slotOfName.end());
        EXPECT_EQ (manager.getPresetFlag (0, found->second), i % 1000);

        juce::MemoryBlock content;
        ASSERT_TRUE (manager.getPresetContent (0, found->second, content));
        EXPECT_EQ (content, contentFor (i));
    }
}

} // namespace
