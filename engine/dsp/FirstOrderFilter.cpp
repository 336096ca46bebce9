/*
 * Runs a first-order recursive filter over a block and designs its coefficients from analogue
 * sections. Both designs apply the bilinear transform at f.sampleRate, so that must be set first.
 * They leave x1 and y1 alone, so a redesign keeps the running state.
 */
#include "engine/dsp/FirstOrderFilter.h"

#include "engine/dsp/ChannelBlock.h"

#include <algorithm>
#include <cmath>

void filterOnePoleInPlace (FirstOrderFilter& f, float* samples) noexcept
{
    const float b0 = f.b0, b1 = f.b1, a1 = f.a1;
    float x1 = f.x1, y1 = f.y1;

    for (int i = 0; i < blockSize; ++i)
    {
        const float x = samples[i];
        // The feedback term is added, so a1 is the pole itself, (c - w) / (c + w) in both designs.
        const float y = b0 * x + b1 * x1 + a1 * y1;
        x1 = x;
        y1 = y;
        samples[i] = y;
    }

    f.x1 = x1;
    f.y1 = y1;
}

void designOnePoleHighPass (FirstOrderFilter& f, float cutoffHz) noexcept
{
    const double c = 2.0 * static_cast<double> (f.sampleRate);
    const double w = static_cast<double> (cutoffHz * 6.2831855f);
    const double e = 1.0 / (c + w);
    const double b0 = c * e;

    f.b0 = static_cast<float> (b0);
    f.b1 = static_cast<float> (-b0);
    f.a1 = static_cast<float> ((c - w) * e);
}

void mapFirstOrderSection (FirstOrderFilter& f, double A, double B, double C, double D) noexcept
{
    const double c = 2.0 * static_cast<double> (f.sampleRate);
    const double P = 3.1415927 * static_cast<double> (f.sampleRate);
    const double p = D / C;

    const double m = std::max (A / C, B / D);
    const double Am = A / m;
    const double Bm = B / m;

    // Magnitude of the section at Nyquist, relative to m; the digital gain there becomes m * v.
    double v = std::sqrt ((Bm * Bm + (Am * P) * (Am * P)) / (D * D + (C * P) * (C * P)));
    const double zeroA = std::abs (Am) < 1e-8 ? 1e-8 : Am;
    const double r = Bm / zeroA;

    // K / w is the DC gain: zero in the first branch, B / D in the others.
    double K, w;

    if (r < 1e-6)
    {
        const double t = std::max (0.75, 1.0 - 0.075 * p / P);
        v = v * t;
        w = p * v;
        K = 0.0;
    }
    else if (p > r)
    {
        K = m * r * v;
        w = r * v / (Bm / D);
    }
    else
    {
        // Lowers the pole as it rises: p = P gives t = 0.87, and the 0.35 floor holds from p = 5P.
        const double t = std::max (0.35, 1.0 - 0.13 * p / P);
        K = (Bm / D) * p * t * m;
        w = p * t;
    }

    const double e = 1.0 / (c + w);
    f.b0 = static_cast<float> ((m * v * c + K) * e);
    f.b1 = static_cast<float> ((K - m * v * c) * e);
    f.a1 = static_cast<float> ((c - w) * e);
}
