#pragma once

#include <juce_core/juce_core.h>

namespace zt
{

/** Compares dotted version strings part by part as integers: -1 when a is
    older, 1 when newer, 0 when equal. A suffix from the first "-" on is
    ignored, and a missing or non-numeric part counts as 0, so "1.0" equals
    "1.0.0" and "1.2.3-beta" equals "1.2.3". */
int compareVersionStrings (const juce::String& a, const juce::String& b);

} // namespace zt
