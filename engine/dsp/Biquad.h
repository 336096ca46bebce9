#pragma once

/** A second-order section:
    y = b0 x + b1 x1 + b2 x2 + a1 y1 + a2 y2 (a1 and a2 stored sign-inverted).
*/
struct Biquad
{
    float x1 = 0.0f, x2 = 0.0f;
    float y1 = 0.0f, y2 = 0.0f;
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f;
    float a1 = 0.0f, a2 = 0.0f;
    float sampleRate = 44100.0f;

    void clearState() noexcept { x1 = x2 = y1 = y2 = 0.0f; }
};

/** Runs the section over one block in place. */
void filterBlockInPlace (Biquad& filter, float* samples) noexcept;

/** Runs the section over one block from in into a different buffer out. */
void filterBlock (Biquad& filter, float* out, const float* in) noexcept;

// Bilinear designs (no pre-warping) at the section's stored sample rate; the
// state is left alone.
void designLowPass (Biquad& filter, float cutoffHz, float damping) noexcept;
void designHighPass (Biquad& filter, float cutoffHz, float damping) noexcept;

/** The product of the analog sections (A1 s + B1) / (C1 s + D1) and
    (A2 s + B2) / (C2 s + D2), each realised by mapFirstOrderSection.
*/
void designFromFirstOrderSections (Biquad& filter,
                                   double A1, double B1, double C1, double D1,
                                   double A2, double B2, double C2, double D2) noexcept;
