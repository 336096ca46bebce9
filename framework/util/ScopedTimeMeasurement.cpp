#include "framework/util/ScopedTimeMeasurement.h"

namespace zt
{

namespace
{
    int nestingDepth = 0;

    // juce::Logger::logMessage is protected; a member pointer taken through a
    // subclass reaches it on any logger without replacing the current one.
    struct LoggerAccess : public juce::Logger
    {
        static void log (juce::Logger& logger, const juce::String& message)
        {
            (logger.*(&LoggerAccess::logMessage)) (message);
        }
    };
} // namespace

ScopedTimeMeasurement::ScopedTimeMeasurement (const juce::String& measuredName, juce::Logger* measurementLogger)
    : name (measuredName), logger (measurementLogger)
{
    ++nestingDepth;
    startTime = juce::Time::getMillisecondCounter();
}

ScopedTimeMeasurement::~ScopedTimeMeasurement()
{
    const int depth = nestingDepth--;
    endTime = juce::Time::getMillisecondCounter();

    if (logger != nullptr)
        LoggerAccess::log (*logger, createText (depth, endTime - startTime, name));
}

juce::String ScopedTimeMeasurement::createText (int depth, juce::uint32 elapsedMilliseconds, const juce::String& measuredName)
{
    return juce::String::repeatedString (".", juce::jmax (0, depth - 1))
         + "Measured " + juce::String (elapsedMilliseconds) + " ms for " + measuredName;
}

} // namespace zt
