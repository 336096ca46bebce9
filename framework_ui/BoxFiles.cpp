#include "framework_ui/BoxFiles.h"

#include <juce_cryptography/juce_cryptography.h>

namespace zt::box
{

namespace
{
    struct BoxFilesState
    {
        juce::CriticalSection lock;
        juce::String folder;
        std::map<juce::String, bool> results; // by full path
    };

    BoxFilesState& state()
    {
        static BoxFilesState instance;
        return instance;
    }

    bool matchesAsset (const juce::File& file, const ProductAsset& asset)
    {
        return file.existsAsFile()
            && file.getSize() == (juce::int64) asset.size
            && juce::MD5 (file).toHexString().equalsIgnoreCase (asset.digest);
    }
}

void setBoxFolder (const juce::File& folder)
{
    auto& files = state();
    const juce::ScopedLock locked (files.lock);

    if (files.folder.isEmpty())
        files.folder = folder.getFullPathName();
}

juce::File getBoxFile (const ProductAsset* asset)
{
    auto& files = state();
    const juce::ScopedLock locked (files.lock);

    if (asset == nullptr || files.folder.isEmpty())
        return {};

    // Relative to the folder's path, not through a URL: a folder with spaces
    // or characters beyond ASCII resolves unchanged.
    return juce::File (files.folder).getChildFile (asset->relativePath);
}

bool verifyBoxFile (const ProductAsset* asset)
{
    auto& files = state();
    // Held through the digest as well, so each file is read once even when
    // two threads ask at the same time.
    const juce::ScopedLock locked (files.lock);

    const auto file = getBoxFile (asset);
    const auto path = file.getFullPathName();

    if (const auto known = files.results.find (path); known != files.results.end())
        return known->second;

    const auto verified = asset != nullptr && file != juce::File() && matchesAsset (file, *asset);
    files.results.emplace (path, verified);
    return verified;
}

ScopedBoxFilesReset::ScopedBoxFilesReset()
{
    auto& files = state();
    const juce::ScopedLock locked (files.lock);
    previousFolder = std::exchange (files.folder, {});
    previousResults = std::exchange (files.results, {});
}

ScopedBoxFilesReset::~ScopedBoxFilesReset()
{
    auto& files = state();
    const juce::ScopedLock locked (files.lock);
    files.folder = previousFolder;
    files.results = std::move (previousResults);
}

} // namespace zt::box
