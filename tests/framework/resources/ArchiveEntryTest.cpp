/*
 * Feeds zt::ArchiveEntry::read streams whose getTotalLength disagrees with the bytes behind them,
 * and requires exactly those bytes back, whether the claim is too high, too low or negative.
 */
#include "framework/resources/ArchiveEntry.h"

#include <gtest/gtest.h>

namespace
{
    // What a ZIP entry's stream does when its header is damaged: it claims far
    // more than it holds.
    class ClaimingStream : public juce::MemoryInputStream
    {
    public:
        // The false means the bytes are not copied, so the caller's block must outlive the stream.
        ClaimingStream (const void* bytes, size_t numBytes, juce::int64 claimed)
            : juce::MemoryInputStream (bytes, numBytes, false), claimedLength (claimed)
        {
        }

        juce::int64 getTotalLength() override { return claimedLength; }

    private:
        juce::int64 claimedLength;
    };
}

TEST (ArchiveEntry, ReadsWhatTheStreamGivesNotWhatItClaims)
{
    juce::MemoryBlock large (100000);

    // Each byte is 7 above the one before, wrapping at 256, so a single lost byte breaks the
    // comparison.
    for (size_t i = 0; i < large.getSize(); ++i)
        large[i] = (char) (i * 7);

    const struct
    {
        const char* what;
        juce::MemoryBlock data;
        juce::int64 claimed;
    } cases[] = {
        { "nothing, claiming terabytes", {}, juce::int64 (1) << 40 },
        { "a few bytes, claiming 4 GB", juce::MemoryBlock ("abc", 3), 0xffffffff },
        { "several buffers, claiming less", large, 10 },
        { "several buffers, claiming nothing", large, -1 },
    };

    for (const auto& c : cases)
    {
        ClaimingStream stream (c.data.getData(), c.data.getSize(), c.claimed);
        EXPECT_EQ (zt::ArchiveEntry::read (stream), c.data) << c.what;
    }
}
