#include "engine/dsp/Biquad.h"

#include "engine/dsp/ChannelBlock.h"
#include "engine/dsp/FirstOrderFilter.h"

void filterBlock (Biquad& f, float* out, const float* in) noexcept
{
    const float b0 = f.b0, b1 = f.b1, b2 = f.b2, a1 = f.a1, a2 = f.a2;
    float x1 = f.x1, x2 = f.x2, y1 = f.y1, y2 = f.y2;

    for (int i = 0; i < blockSize; ++i)
    {
        const float x = in[i];
        const float y = b0 * x + b1 * x1 + b2 * x2 + a1 * y1 + a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        out[i] = y;
    }

    f.x1 = x1;
    f.x2 = x2;
    f.y1 = y1;
    f.y2 = y2;
}

void filterBlockInPlace (Biquad& f, float* samples) noexcept
{
    filterBlock (f, samples, samples);
}

namespace
{
// The terms the two bilinear second-order designs share: with D = c^2 + w^2,
// E = damping c w and e = 1 / (D + E), c^2 e and w^2 e, and the stored a2.
struct SecondOrderTerms
{
    double cc, ww, a2;
};

SecondOrderTerms secondOrderTerms (const Biquad& f, float cutoffHz, float damping) noexcept
{
    const double c = 2.0 * static_cast<double> (f.sampleRate);
    const double w = static_cast<double> (cutoffHz * 6.2831855f);
    const double D = c * c + w * w;
    const double E = static_cast<double> (damping) * c * w;
    const double e = 1.0 / (D + E);
    return { c * c * e, w * w * e, (E - D) * e };
}

// Both designs have b2 = b0 and the stored a1 = -2 (w^2 e - c^2 e); they
// differ in b0 and the sign of b1.
void storeSecondOrder (Biquad& f, const SecondOrderTerms& t, double b0, double b1) noexcept
{
    f.b0 = static_cast<float> (b0);
    f.b1 = static_cast<float> (b1);
    f.b2 = static_cast<float> (b0);
    f.a1 = static_cast<float> (-2.0 * (t.ww - t.cc));
    f.a2 = static_cast<float> (t.a2);
}
} // namespace

void designLowPass (Biquad& f, float cutoffHz, float damping) noexcept
{
    const SecondOrderTerms t = secondOrderTerms (f, cutoffHz, damping);
    storeSecondOrder (f, t, t.ww, 2.0 * t.ww);
}

void designHighPass (Biquad& f, float cutoffHz, float damping) noexcept
{
    const SecondOrderTerms t = secondOrderTerms (f, cutoffHz, damping);
    storeSecondOrder (f, t, t.cc, -2.0 * t.cc);
}

void designFromFirstOrderSections (Biquad& f,
                                   double A1, double B1, double C1, double D1,
                                   double A2, double B2, double C2, double D2) noexcept
{
    FirstOrderFilter first, second;
    first.sampleRate = f.sampleRate;
    second.sampleRate = f.sampleRate;
    mapFirstOrderSection (first, A1, B1, C1, D1);
    mapFirstOrderSection (second, A2, B2, C2, D2);

    f.b0 = first.b0 * second.b0;
    f.b1 = first.b0 * second.b1 + first.b1 * second.b0;
    f.b2 = first.b1 * second.b1;
    f.a1 = first.a1 + second.a1;
    f.a2 = -first.a1 * second.a1;
}
