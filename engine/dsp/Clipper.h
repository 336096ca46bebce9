#pragma once

#include "engine/dsp/Float4.h"

/** A static waveshaper. Types: 0 hard clip, 1 quadratic knee, 2 sine knee,
    3 soft dead zone (upper side only), 4 the gain that type 1 applies; any
    other type leaves the samples unchanged.
*/
class Clipper
{
public:
    /** One side of the curve: where it leaves the line, where it reaches the
        limit, the limit and the curve's precomputed coefficients.
    */
    struct Side
    {
        float knee = 0.0f;
        float end = 0.0f;
        float limit = 0.0f;
        float c0 = 0.0f, c1 = 0.0f, c2 = 0.0f;
    };

    /** The type-1 curves of one clipper per lane (V is Float4 or Float8). */
    template <typename V>
    struct QuadraticLanesOf
    {
        V upperKnee, upperEnd, upperLimit, upperC0, upperC1, upperC2;
        V lowerKnee, lowerEnd, lowerLimit, lowerC0, lowerC1, lowerC2;

        // Every lane's lower side is its upper side mirrored through the
        // origin (bit for bit) with a knee of at least 0, so the curve is odd
        // and processOddQuadratic gives processQuadratic's results.
        bool odd = false;
    };

    using QuadraticLanes = QuadraticLanesOf<Float4>;

    virtual ~Clipper() = default;

    /** a upper limit, b lower limit, c upper knee (c < a), d lower knee (d > b). */
    void setup (int type, float a, float b, float c, float d) noexcept;

    /** In place. */
    void process (float* samples, int count) const noexcept;

    float processSample (float x) const noexcept;

    int getType() const noexcept { return type; }
    const QuadraticLanes& getQuadraticLanes() const noexcept { return uniformLanes; }
    const Side& getUpper() const noexcept { return upper; }
    const Side& getLower() const noexcept { return lower; }

    /** Lanes from four type-1 clippers (lane i from clippers[i]). */
    static QuadraticLanes makeQuadraticLanes (const Clipper* const clippers[4]) noexcept;

    /** The type-1 curve, lane by lane, with the scalar arithmetic. */
    template <typename V>
    static V processQuadratic (const QuadraticLanesOf<V>& q, V x) noexcept
    {
        const V up = q.upperC0 * x * x + q.upperC1 * x + q.upperC2;
        const V lo = q.lowerC0 * x * x + q.lowerC1 * x + q.lowerC2;
        const V upperSide = x < q.upperEnd ? up : q.upperLimit;
        const V lowerSide = x > q.lowerEnd ? lo : q.lowerLimit;
        const V belowKnee = x < q.lowerKnee ? lowerSide : x;
        return x > q.upperKnee ? upperSide : belowKnee;
    }

    /** processQuadratic for odd lanes, given magnitude = |x|: the upper side
        on |x| with the sign of x put back. Rounding is symmetric, so the lower
        side's polynomial at x is exactly the negated upper one at |x|; that
        saves one polynomial and two selects.
    */
    template <typename V>
    static V processOddQuadratic (const QuadraticLanesOf<V>& q, V x, V magnitude) noexcept
    {
        return oddSides (q, x, magnitude, q.upperC0 * magnitude * magnitude + q.upperC1 * magnitude + q.upperC2);
    }

    /** processOddQuadratic with the polynomial in Horner form on Ops::mulAdd
        (Sse2Ops or Avx2Ops): two multiply-adds, rounded as Ops rounds them.
    */
    template <class Ops, typename V>
    static V processOddQuadraticHorner (const QuadraticLanesOf<V>& q, V x, V magnitude) noexcept
    {
        return oddSides (q, x, magnitude, Ops::mulAdd (Ops::mulAdd (q.upperC0, magnitude, q.upperC1), magnitude, q.upperC2));
    }

private:
    /** The odd curve from |x| and its upper polynomial there. */
    template <typename V>
    static V oddSides (const QuadraticLanesOf<V>& q, V x, V magnitude, V up) noexcept
    {
        const V upperSide = magnitude < q.upperEnd ? up : q.upperLimit;
        const V shaped = magnitude > q.upperKnee ? upperSide : magnitude;
        return flipSignBy (shaped, x);
    }

    int type = 0;
    Side upper, lower;
    QuadraticLanes uniformLanes {};   // this clipper's type-1 curve in every lane
};
