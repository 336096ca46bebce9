/*
 * Packs entries into a ZIP in memory and writes results to disk only when they differ. Both report
 * failure through their return value: an empty block or false.
 */
#include "tools/ToolOutput.h"

namespace qs::tools
{

juce::MemoryBlock makeReproducibleZip (const std::vector<ZipEntry>& entries)
{
    // Local fields, which ZIP stores as written: the bytes do not depend on the time zone.
    const juce::Time entryTime (2020, 0, 1, 12, 0, 0, 0, true);
    juce::ZipFile::Builder builder;

    // The builder owns each stream, and each stream holds its own copy of the content.
    for (const auto& entry : entries)
        builder.addEntry (new juce::MemoryInputStream (entry.content, true), entry.compressionLevel, entry.path, entryTime);

    juce::MemoryOutputStream zip;

    if (! builder.writeToStream (zip, nullptr))
        return {};

    return zip.getMemoryBlock();
}

bool writeIfChanged (const juce::File& file, const juce::MemoryBlock& content)
{
    juce::MemoryBlock existing;

    // A missing or unreadable file falls through to the write; true also means nothing needed
    // writing.
    if (file.existsAsFile() && file.loadFileAsData (existing) && existing == content)
        return true;

    return file.getParentDirectory().createDirectory().wasOk()
        && file.replaceWithData (content.getData(), content.getSize());
}

bool writeIfChanged (const juce::File& file, const juce::String& text)
{
    // The byte count leaves out the terminating null.
    return writeIfChanged (file, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

} // namespace qs::tools
