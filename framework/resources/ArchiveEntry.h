#pragma once

#include <juce_core/juce_core.h>

namespace zt
{

/** Reading an entry of a ZIP archive from outside the program. */
class ArchiveEntry
{
public:
    /** The bytes the stream really gives. juce::InputStream::readIntoMemoryBlock
        first allocates the length the entry's header claims, which a damaged
        header can make gigabytes. */
    static juce::MemoryBlock read (juce::InputStream& stream);
};

} // namespace zt
