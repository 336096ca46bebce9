#include "tests/support/TemporaryFolder.h"

#include <cstdlib>
#include <vector>

namespace qs::test
{
TemporaryFolder::TemporaryFolder (const juce::String& prefix)
{
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
    base.createDirectory();

    const auto pattern = base.getChildFile (prefix + "_XXXXXX").getFullPathName().toStdString();
    std::vector<char> path (pattern.begin(), pattern.end());
    path.push_back ('\0');

    if (::mkdtemp (path.data()) == nullptr)
    {
        // Never hand out a shared folder: a test that cannot get one of its
        // own gets a path that does not exist and fails on its first write.
        folder = base.getChildFile (prefix + "_unavailable").getNonexistentSibling (false);
        jassertfalse;
        return;
    }

    folder = juce::File (juce::String (path.data()));
}

TemporaryFolder::~TemporaryFolder()
{
    folder.setReadOnly (false, true);
    folder.deleteRecursively();
}
} // namespace qs::test
