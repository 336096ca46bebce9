#include "framework/util/TapDetector.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
    /** A detector on a clock the test moves by hand. */
    struct ManualClock
    {
        double now = 1000.0;
        zt::TapDetector detector { [this] { return now; } };

        /** Taps after each of the intervals (milliseconds; the first one too). */
        void tapAfter (std::initializer_list<double> intervals)
        {
            for (const auto interval : intervals)
            {
                now += interval;
                detector.tap();
            }
        }
    };
}

TEST (TapDetector, ReportsOnlyAFullWindow)
{
    ManualClock clock;
    EXPECT_EQ (clock.detector.getTapsPerSecond(), 0.0f);
    EXPECT_EQ (clock.detector.getPeriodSeconds(), 0.0f);

    clock.tapAfter ({ 0 });
    EXPECT_EQ (clock.detector.getTapsPerSecond(), 0.0f);
    clock.tapAfter ({ 1000 });
    EXPECT_EQ (clock.detector.getTapsPerSecond(), 0.0f);
    EXPECT_EQ (clock.detector.getPeriodSeconds(), 0.0f);

    clock.tapAfter ({ 1000 });
    EXPECT_NEAR (clock.detector.getTapsPerSecond() * 60.0f, 60.0f, 1.2f);
    EXPECT_NEAR (clock.detector.getPeriodSeconds(), 1.0f, 0.02f);
}

// The rate averages the last window of taps; a pause longer than the reset
// time starts a new series, a pause of exactly the reset time does not.
TEST (TapDetector, TempoFromTapIntervals)
{
    struct Case
    {
        const char* what;
        std::initializer_list<double> intervals;
        float tapsPerSecond;  // 0: no measurement
    };

    const std::vector<Case> cases {
        { "one second apart", { 0, 1000, 1000 }, 1.0f },
        { "100 ms apart", { 0, 100, 100 }, 10.0f },
        { "uneven: two intervals averaged", { 0, 200, 600 }, 2.5f },
        { "a fourth tap drops the oldest", { 0, 1000, 500, 500 }, 2.0f },
        { "pause then three fast taps", { 0, 1000, 1000, 4000, 100, 100 }, 10.0f },
        { "pause then two taps: not full again", { 0, 1000, 1000, 4000, 100 }, 0.0f },
        { "exactly the reset time continues", { 0, 3000, 3000 }, 1.0f / 3.0f },
        { "just over the reset time resets", { 0, 1000, 3000.5 }, 0.0f },
        { "1 ms apart", { 0, 1, 1 }, 1000.0f },
    };

    for (const auto& c : cases)
    {
        ManualClock clock;
        clock.tapAfter (c.intervals);
        const auto rate = clock.detector.getTapsPerSecond();
        const auto period = clock.detector.getPeriodSeconds();

        EXPECT_NEAR (rate, c.tapsPerSecond, c.tapsPerSecond * 0.001f) << c.what;

        if (c.tapsPerSecond > 0.0f)
            EXPECT_NEAR (period, 1.0f / c.tapsPerSecond, 0.001f / c.tapsPerSecond) << c.what;
        else
            EXPECT_EQ (period, 0.0f) << c.what;
    }
}

// Taps the clock cannot tell apart give no measurement, never infinity or NaN.
TEST (TapDetector, SimultaneousTapsGiveNoInfiniteTempo)
{
    for (const auto& intervals : { std::initializer_list<double> { 0, 0, 0 }, { 0, 0.0001, 0.0001 }, { 0, 0, 500 } })
    {
        ManualClock clock;
        clock.tapAfter (intervals);
        EXPECT_TRUE (std::isfinite (clock.detector.getTapsPerSecond()));
        EXPECT_TRUE (std::isfinite (clock.detector.getPeriodSeconds()));
    }

    ManualClock same;
    same.tapAfter ({ 0, 0, 0 });
    EXPECT_EQ (same.detector.getTapsPerSecond(), 0.0f);
    EXPECT_EQ (same.detector.getPeriodSeconds(), 0.0f);

    // Two taps within a millisecond still count as two taps of the window.
    ManualClock close;
    close.tapAfter ({ 0, 0.5, 499.5 });
    EXPECT_NEAR (close.detector.getTapsPerSecond(), 4.0f, 0.001f);
}

TEST (TapDetector, RealClockMeasuresRealTaps)
{
    zt::TapDetector detector;

    for (int i = 0; i < 3; ++i)
    {
        detector.tap();
        juce::Thread::sleep (20);
    }

    // Three taps at least 20 ms apart: a period of at least 20 ms.
    EXPECT_GE (detector.getPeriodSeconds(), 0.019f);
    EXPECT_GT (detector.getTapsPerSecond(), 0.0f);
    EXPECT_LE (detector.getTapsPerSecond(), 1.0f / 0.019f);
}

// Taps on one thread, reads on another: every read is a tempo some window of
// taps gave, never a torn one.
TEST (TapDetector, TapsAndReadsOnTwoThreads)
{
    std::atomic<double> now { 0.0 };
    zt::TapDetector detector ([&now] { return now.load(); });
    std::atomic<bool> done { false };

    std::thread tapper ([&]
    {
        for (int i = 0; i < 20000; ++i)
        {
            now = now + 100.0;
            detector.tap();
        }
        done = true;
    });

    auto reads = 0;

    while (! done)
    {
        const auto rate = detector.getTapsPerSecond();
        EXPECT_TRUE (rate == 0.0f || std::abs (rate - 10.0f) < 0.01f) << rate;
        ++reads;
    }

    tapper.join();
    EXPECT_GT (reads, 0);
    EXPECT_NEAR (detector.getTapsPerSecond(), 10.0f, 0.01f);
}
