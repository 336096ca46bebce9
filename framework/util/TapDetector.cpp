#include "framework/util/TapDetector.h"

#include <algorithm>

namespace zt
{

namespace
{
    // Taps closer than this are taken as simultaneous: no span, rather than
    // a division by zero or a rate beyond what a float holds.
    constexpr double shortestSpanMs = 0.001;
}

TapDetector::TapDetector()
    : TapDetector ([] { return juce::Time::getMillisecondCounterHiRes(); })
{
}

TapDetector::TapDetector (Clock clockToUse)
    : clock (std::move (clockToUse))
{
}

void TapDetector::tap()
{
    const juce::ScopedLock scopedLock (lock);
    const auto now = clock();

    // A pause of exactly the reset time still continues the series.
    if (numTaps > 0 && now - taps[(size_t) numTaps - 1] > resetTimeMs)
        numTaps = 0;

    if (numTaps == windowSize)
    {
        std::rotate (taps.begin(), taps.begin() + 1, taps.end());
        --numTaps;
    }

    taps[(size_t) numTaps++] = now;
}

double TapDetector::getWindowSpan() const
{
    const juce::ScopedLock scopedLock (lock);

    if (numTaps != windowSize)
        return 0.0;

    const auto span = taps[(size_t) numTaps - 1] - taps[0];
    return span >= shortestSpanMs ? span : 0.0;
}

float TapDetector::getPeriodSeconds() const
{
    return (float) (getWindowSpan() / (windowSize - 1) / 1000.0);
}

float TapDetector::getTapsPerSecond() const
{
    const auto span = getWindowSpan();
    return span > 0.0 ? (float) ((windowSize - 1) * 1000.0 / span) : 0.0f;
}

} // namespace zt
