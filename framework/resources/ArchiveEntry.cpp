/*
 * Copies a stream into a growing memory block, at most 16384 bytes per pass.
 */
#include "framework/resources/ArchiveEntry.h"

namespace zt
{

juce::MemoryBlock ArchiveEntry::read (juce::InputStream& stream)
{
    juce::MemoryOutputStream out;
    char buffer[16384];

    for (;;)
    {
        const auto count = stream.read (buffer, (int) sizeof (buffer));

        // Zero or a negative count ends the loop; bytes already gathered are still returned.
        if (count <= 0)
            break;

        out.write (buffer, (size_t) count);
    }

    return out.getMemoryBlock();
}

} // namespace zt
