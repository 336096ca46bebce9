#include "product_ui/MeterFollower.h"

#include <gtest/gtest.h>

#include <cstdint>

// While the meter's count moves its reading shows; once it has stood still
// long enough (no audio runs) the level falls from the last reading, timed
// from that reading, at the release rate, down to no signal; and the reading
// shows again as soon as the count moves.
TEST (MeterFollower, ShowsAFedReadingAndLetsAHeldOneFall)
{
    constexpr float rate = 13.0f; // dB per second
    constexpr float none = MeterFollower::noSignalDb;
    constexpr double still = MeterFollower::stillMs;

    struct Step { const char* what; float reading; std::uint32_t count; double ms; float shown; bool falling; };
    const Step steps[] = {
        { "the first reading",                      -6.0f,  7, 0.0,            -6.0f,  false },
        { "fed",                                    -3.0f,  9, 20.0,           -3.0f,  false },
        { "held for less than the pause",           -3.0f,  9, 20.0 + still - 1.0, -3.0f, false },
        { "held: falls from the last reading",      -3.0f,  9, 20.0 + still,   -3.0f - 13.0f * (float) still / 1000.0f, true },
        { "one second later",                       -3.0f,  9, 1020.0 + still, -3.0f - 13.0f * (float) (1000.0 + still) / 1000.0f, true },
        { "long after: no signal",                  -3.0f,  9, 20000.0,        none,   true },
        { "fed again",                              -40.0f, 0xffffffffu, 20020.0, -40.0f, false },
        { "a count that wraps still moves",         -41.0f, 0, 20040.0,        -41.0f, false },
    };

    MeterFollower follower;

    for (const auto& step : steps)
    {
        EXPECT_FLOAT_EQ (follower.follow (step.reading, step.count, step.ms, rate), step.shown) << step.what;
        EXPECT_EQ (follower.isFalling(), step.falling) << step.what;
    }

    // Held at no signal from the start: it stays there.
    MeterFollower quiet;
    EXPECT_EQ (quiet.follow (none, 3, 0.0, rate), none);
    EXPECT_EQ (quiet.follow (none, 3, 5000.0, rate), none);
    EXPECT_TRUE (quiet.isFalling());

    // A level that falls below the lowest reading shows no signal, as the engine's does.
    MeterFollower low;
    low.follow (-79.0f, 1, 0.0, rate);
    EXPECT_EQ (low.follow (-79.0f, 1, still, rate), none);
}
