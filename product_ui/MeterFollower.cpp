#include "product_ui/MeterFollower.h"

// Works the fall out afresh from the stored reading and its time, so the level does not depend on
// how often this is called.
float MeterFollower::follow (float readingDb, std::uint32_t publishedCount, double nowMs, float releaseDbPerSecond) noexcept
{
    if (! started || publishedCount != lastCount)
    {
        started = true;
        falling = false;
        lastCount = publishedCount;
        lastMoveMs = nowMs;
        lastReadingDb = readingDb;
        return readingDb;
    }

    const auto stillFor = nowMs - lastMoveMs;
    falling = stillFor >= stillMs;

    if (! falling)
        return readingDb;

    if (lastReadingDb <= lowestDb)
        return noSignalDb;

    // At 20 dB per second, -20 dB held for 1000 ms gives -40 dB.
    const auto level = lastReadingDb - (float) (stillFor / 1000.0) * releaseDbPerSecond;
    return level < lowestDb ? noSignalDb : level;
}
