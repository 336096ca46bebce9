#pragma once

#include <cstdint>

/** What the level meter shows, from the engine's meter reading and the count
    of readings it has published. While the count moves the reading is shown
    as it is. When it has stood still for a while no audio runs (a device
    stopped or none chosen) and the reading is only the last one held: the
    level then falls from it as the meter falls on silence, from the moment
    of the last reading, and follows the reading again as soon as it moves.
*/
class MeterFollower
{
public:
    /** The engine's reading for no signal, and what a fall ends at. */
    static constexpr float noSignalDb = -10000.0f;

    /** Below this a falling level shows no signal, as the engine's reading does. */
    static constexpr float lowestDb = -80.0f;

    /** How long the count may stand still before no audio is taken to run:
        longer than the longest pause between two host blocks the devices
        use (16384 samples at 44.1 kHz are 372 ms). */
    static constexpr double stillMs = 500.0;

    /** The level to show now, in dB. */
    float follow (float readingDb, std::uint32_t publishedCount, double nowMs, float releaseDbPerSecond) noexcept;

    /** Whether the last follow found no audio running. */
    bool isFalling() const noexcept { return falling; }

private:
    bool started = false;
    bool falling = false;
    std::uint32_t lastCount = 0;
    double lastMoveMs = 0.0;
    float lastReadingDb = noSignalDb;
};
