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

void designLowPass (Biquad& f, float cutoffHz, float damping) noexcept
{
    const double c = 2.0 * static_cast<double> (f.sampleRate);
    const double w = static_cast<double> (cutoffHz * 6.2831855f);
    const double D = c * c + w * w;
    const double E = static_cast<double> (damping) * c * w;
    const double e = 1.0 / (D + E);
    const double b0 = w * w * e;

    f.b0 = static_cast<float> (b0);
    f.b1 = static_cast<float> (2.0 * b0);
    f.b2 = static_cast<float> (b0);
    f.a1 = static_cast<float> (-2.0 * (b0 - c * c * e));
    f.a2 = static_cast<float> ((E - D) * e);
}

void designHighPass (Biquad& f, float cutoffHz, float damping) noexcept
{
    const double c = 2.0 * static_cast<double> (f.sampleRate);
    const double w = static_cast<double> (cutoffHz * 6.2831855f);
    const double D = c * c + w * w;
    const double E = static_cast<double> (damping) * c * w;
    const double e = 1.0 / (D + E);
    const double b0 = c * c * e;

    f.b0 = static_cast<float> (b0);
    f.b1 = static_cast<float> (-2.0 * b0);
    f.b2 = static_cast<float> (b0);
    f.a1 = static_cast<float> (-2.0 * (w * w * e - b0));
    f.a2 = static_cast<float> ((E - D) * e);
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
