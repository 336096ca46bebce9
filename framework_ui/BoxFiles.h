#pragma once

#include "framework_ui/ProductAsset.h"

#include <map>

namespace zt::box
{

/** Sets the folder that the archives' relative paths start from. The first
    folder set stays for the rest of the process: a later, different one is
    ignored. Setting an empty folder changes nothing. */
void setBoxFolder (const juce::File& folder);

/** The archive's file below the box folder; an empty file for a null asset
    or while no box folder is set. */
juce::File getBoxFile (const ProductAsset* asset);

/** True when the archive's file exists with the expected size and digest.
    The answer is kept per file for the rest of the process, a failure
    included: a file is read at most once. Verifications run one at a time. */
bool verifyBoxFile (const ProductAsset* asset);

/** For tests: while it lives, no box folder is set and no verification is
    remembered; the folder and the answers from before come back after. */
class ScopedBoxFilesReset
{
public:
    ScopedBoxFilesReset();
    ~ScopedBoxFilesReset();

private:
    juce::String previousFolder;
    std::map<juce::String, bool> previousResults;

    JUCE_DECLARE_NON_COPYABLE (ScopedBoxFilesReset)
};

} // namespace zt::box
