/*
 * Checks that a measurement logs its elapsed time when its scope ends, with dots in front that
 * show how deeply it was nested. Inner scopes end first, so their lines come before those of the
 * scopes around them. The depth is shared between measurements and has to return to its start
 * value once they have all ended.
 */
#include "framework/util/ScopedTimeMeasurement.h"

#include <gtest/gtest.h>

namespace
{
struct RecordingLogger : public juce::Logger
{
    juce::StringArray messages;
    void logMessage (const juce::String& message) override { messages.add (message); }
};

TEST (ScopedTimeMeasurement, TextCarriesOneDotPerEnclosingMeasurement)
{
    // The outermost measurement has depth 1 and no dot, so depth 3 gives two dots.
    EXPECT_EQ (zt::ScopedTimeMeasurement::createText (1, 12, "load"), "Measured 12 ms for load");
    EXPECT_EQ (zt::ScopedTimeMeasurement::createText (3, 0, "inner"), "..Measured 0 ms for inner");
}

TEST (ScopedTimeMeasurement, NestedMeasurementsLogInnerFirst)
{
    RecordingLogger logger;
    {
        zt::ScopedTimeMeasurement outer ("outer", &logger);
        {
            zt::ScopedTimeMeasurement inner ("inner", &logger);
            // Without a logger nothing is written, which is why only two messages are expected
            // below.
            zt::ScopedTimeMeasurement silent ("silent", nullptr);
        }
    }

    ASSERT_EQ (logger.messages.size(), 2);
    EXPECT_TRUE (logger.messages[0].startsWith (".Measured "));
    EXPECT_TRUE (logger.messages[0].endsWith (" ms for inner"));
    EXPECT_TRUE (logger.messages[1].startsWith ("Measured "));
    EXPECT_TRUE (logger.messages[1].endsWith (" ms for outer"));

    // The depth is back at zero: a new outermost measurement has no dot.
    {
        zt::ScopedTimeMeasurement again ("again", &logger);
    }
    EXPECT_TRUE (logger.messages[2].startsWith ("Measured "));
}
} // namespace
