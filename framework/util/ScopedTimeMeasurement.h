#pragma once

#include <juce_core/juce_core.h>

namespace zt
{

/** Measures the milliseconds of a scope and, with a logger, writes
    "Measured <ms> ms for <name>" when the scope ends, with one leading dot per
    enclosing measurement. The nesting depth is process-wide and unguarded:
    measure on one thread at a time.
*/
class ScopedTimeMeasurement
{
public:
    ScopedTimeMeasurement (const juce::String& name, juce::Logger* logger);
    ~ScopedTimeMeasurement();

    /** The text that ends a measurement at the given nesting depth. */
    static juce::String createText (int depth, juce::uint32 elapsedMilliseconds, const juce::String& name);

private:
    juce::String name;
    juce::Logger* logger = nullptr;
    juce::uint32 startTime = 0;
    juce::uint32 endTime = 0;

    JUCE_DECLARE_NON_COPYABLE (ScopedTimeMeasurement)
};

} // namespace zt
