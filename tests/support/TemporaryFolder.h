#pragma once

#include <juce_core/juce_core.h>

namespace qs::test
{
/** A fresh folder of its own under the system's temporary folder, deleted
    with everything in it when the object goes.

    The name is made by mkdtemp, so test programs that ctest runs side by side
    never pick the same folder (juce::File::getNonexistentChildFile only checks
    that the name is free at the moment it looks).
*/
class TemporaryFolder
{
public:
    explicit TemporaryFolder (const juce::String& prefix = "qs_test");
    ~TemporaryFolder();

    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    const juce::File& getFolder() const noexcept { return folder; }
    juce::File getChildFile (const juce::String& relativePath) const { return folder.getChildFile (relativePath); }

private:
    juce::File folder;
};
} // namespace qs::test
