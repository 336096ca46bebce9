#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace qs::tools
{

/** One entry of an archive the build tools pack. */
struct ZipEntry
{
    juce::String path;
    juce::MemoryBlock content;
    int compressionLevel = 9;   // 0 stores the bytes as they are
};

/** A ZIP of the entries in the given order, every entry with one fixed time,
    so the same entries always give the same bytes. */
juce::MemoryBlock makeReproducibleZip (const std::vector<ZipEntry>& entries);

/** Writes the file only when its content differs, so an unchanged output does
    not make what depends on it build again. */
bool writeIfChanged (const juce::File& file, const juce::MemoryBlock& content);
bool writeIfChanged (const juce::File& file, const juce::String& text);

} // namespace qs::tools
