#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <functional>

namespace zt
{

/** Turns taps (a user tapping a rhythm) into a period and a rate.

    It keeps the times of the last windowSize taps and forgets them after a
    pause longer than resetTimeMs; it reports a value only while its window
    is full, averaged over the whole window. Times come from a monotonic
    clock, so a change of the wall clock between taps cannot distort the
    tempo, and taps too close for the clock to tell apart report 0, never
    infinity.

    Taps on one thread and reads on another are safe.
*/
class TapDetector
{
public:
    /** Milliseconds on a clock that never goes back. */
    using Clock = std::function<double()>;

    static constexpr int windowSize = 3;
    static constexpr int resetTimeMs = 3000;

    /** On JUCE's high-resolution millisecond counter. */
    TapDetector();
    explicit TapDetector (Clock clock);

    /** Records a tap now. */
    void tap();

    /** Seconds between taps; 0 until the window is full. */
    float getPeriodSeconds() const;

    /** Taps per second (x 60 for beats per minute); 0 until the window is full. */
    float getTapsPerSecond() const;

private:
    /** Milliseconds from the first to the last tap of a full window, else 0. */
    double getWindowSpan() const;

    const Clock clock;
    juce::CriticalSection lock;
    std::array<double, windowSize> taps {};  // oldest first
    int numTaps = 0;

    JUCE_DECLARE_NON_COPYABLE (TapDetector)
};

} // namespace zt
