/*
 * Applies a static transfer curve whose coefficients are worked out in setup and only read
 * afterwards. process runs type 1 four samples at a time through the lane kernels and leaves other
 * types, and leftover samples, to processSample. Both paths must keep the same arithmetic, or a
 * sample's result would depend on its place in the buffer. setup also rebuilds the lane copy, so
 * the sides must not change without it.
 */
#include "engine/dsp/Clipper.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr float halfPi = 1.5707964f;

void setQuadraticSide (Clipper::Side& side, float limit, float knee) noexcept
{
    // k x^2 - 2 f k x + knee^2 k: leaves y = x at the knee with slope 1 and
    // reaches the limit at f with slope 0.
    const float f = 2.0f * limit - knee;
    // With limit 1 and knee 0.5, f is 1.5 and k is -0.5, so x = 1 gives -0.5 + 1.5 - 0.125 =
    // 0.875. The limit must differ from the knee, or this divides by zero.
    const float k = -1.0f / (4.0f * (limit - knee));
    side = { knee, f, limit, k, -2.0f * f * k, knee * knee * k };
}

float quadratic (const Clipper::Side& s, float x) noexcept
{
    return s.c0 * x * x + s.c1 * x + s.c2;
}

// Compares bits because == treats 0.0 and -0.0 as equal; knees of 0.0 on both sides therefore do
// not count as mirrored.
bool sameBits (float a, float b) noexcept
{
    return std::memcmp (&a, &b, sizeof (a)) == 0;
}

// lower(x) == -upper(-x) bit for bit, and the upper knee is tested first in
// processQuadratic, so it must not lie below 0.
bool isOdd (const Clipper::Side& upper, const Clipper::Side& lower) noexcept
{
    return ! (upper.knee < 0.0f)
           && sameBits (lower.knee, -upper.knee) && sameBits (lower.end, -upper.end)
           && sameBits (lower.limit, -upper.limit) && sameBits (lower.c0, -upper.c0)
           && sameBits (lower.c1, upper.c1) && sameBits (lower.c2, -upper.c2);
}
} // namespace

void Clipper::setup (int newType, float a, float b, float c, float d) noexcept
{
    type = newType;
    upper = {};
    lower = {};

    switch (newType)
    {
        case 0:
            upper.limit = a;
            lower.limit = b;
            break;

        case 1:
        case 4:
            setQuadraticSide (upper, a, c);
            setQuadraticSide (lower, b, d);
            break;

        case 2:
        {
            // The sine's amplitude is the room between knee and limit, so a quarter period ends on
            // the limit with slope 0: a = 1 and c = 0.5 end the curve at about 1.285.
            const float g = a - c;
            const float h = b - d;
            upper = { c, c + g * halfPi, a, g, 0.0f, 0.0f };
            lower = { d, d + h * halfPi, b, h, 0.0f, 0.0f };
            break;
        }

        case 3:
        {
            // The parabola meets the line x - a at f with equal value and slope: a = 1 and c = 0.5
            // give f = 1.5, where both are 0.5.
            const float f = 2.0f * a - c;
            upper = { c, f, a, 1.0f / (4.0f * (a - c)), 0.0f, 0.0f };
            break;
        }

        default:
            break;
    }

    const Clipper* const lanes[4] = { this, this, this, this };
    uniformLanes = makeQuadraticLanes (lanes);
}

float Clipper::processSample (float x) const noexcept
{
    switch (type)
    {
        case 0:
            if (x > upper.limit)
                return upper.limit;
            return x < lower.limit ? lower.limit : x;

        case 1:
            if (x > upper.knee)
                return x < upper.end ? quadratic (upper, x) : upper.limit;
            if (x < lower.knee)
                return x > lower.end ? quadratic (lower, x) : lower.limit;
            return x;

        case 2:
            if (x > upper.knee)
                return x < upper.end ? upper.knee + upper.c0 * std::sin ((x - upper.knee) / upper.c0) : upper.limit;
            if (x < lower.knee)
                return x > lower.end ? lower.knee + lower.c0 * std::sin ((x - lower.knee) / lower.c0) : lower.limit;
            return x;

        case 3:
            if (x > upper.end)
                return x - upper.limit;
            if (x > upper.knee)
            {
                const float over = x - upper.knee;
                return upper.c0 * over * over;
            }
            return 0.0f;

        case 4:
            // The shaped value over x is the gain, which is 1 between the knees because the curve
            // is y = x there. Knees on either side of 0 keep the divisor away from 0.
            if (x > upper.knee)
                return (x < upper.end ? quadratic (upper, x) : upper.limit) / x;
            if (x < lower.knee)
                return (x > lower.end ? quadratic (lower, x) : lower.limit) / x;
            return 1.0f;

        default:
            return x;
    }
}

void Clipper::process (float* samples, int count) const noexcept
{
    int i = 0;

    if (type == 1 && uniformLanes.odd)
        for (; i + 4 <= count; i += 4)
        {
            const Float4 x = load4 (samples + i);
            store4 (samples + i, processOddQuadratic (uniformLanes, x, absLanes (x)));
        }
    else if (type == 1)
        for (; i + 4 <= count; i += 4)
            store4 (samples + i, processQuadratic (uniformLanes, load4 (samples + i)));

    // Takes the last count % 4 samples of type 1, and the whole buffer for other types.
    for (; i < count; ++i)
        samples[i] = processSample (samples[i]);
}

Clipper::QuadraticLanes Clipper::makeQuadraticLanes (const Clipper* const c[4]) noexcept
{
    const auto lane = [c] (float Side::*field, bool upperSide)
    {
        const auto pick = [&] (int i) { return upperSide ? c[i]->upper.*field : c[i]->lower.*field; };
        return Float4 { pick (0), pick (1), pick (2), pick (3) };
    };

    bool odd = true;

    // One unmirrored lane clears odd for the whole set, since a kernel runs its lanes together.
    for (int i = 0; i < 4; ++i)
        odd = odd && isOdd (c[i]->upper, c[i]->lower);

    return { lane (&Side::knee, true),  lane (&Side::end, true),  lane (&Side::limit, true),
             lane (&Side::c0, true),    lane (&Side::c1, true),   lane (&Side::c2, true),
             lane (&Side::knee, false), lane (&Side::end, false), lane (&Side::limit, false),
             lane (&Side::c0, false),   lane (&Side::c1, false),  lane (&Side::c2, false),
             odd };
}

