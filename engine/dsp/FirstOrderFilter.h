#pragma once

/** A first-order section: y = b0 x + b1 x1 + a1 y1 (a1 stored sign-inverted). */
struct FirstOrderFilter
{
    float sampleRate = 44100.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    float b0 = 1.0f;
    float b1 = 0.0f;
    float a1 = 0.0f;

    void clearState() noexcept { x1 = y1 = 0.0f; }
};

/** Runs the section over one block in place. */
void filterOnePoleInPlace (FirstOrderFilter& filter, float* samples) noexcept;

/** Bilinear high-pass s / (s + w) at the filter's sample rate; the state is left alone. */
void designOnePoleHighPass (FirstOrderFilter& filter, float cutoffHz) noexcept;

/** Realises the analog section (A s + B) / (C s + D) so that its gains at DC and
    at the Nyquist frequency match the analog ones; the state is left alone.
*/
void mapFirstOrderSection (FirstOrderFilter& filter, double A, double B, double C, double D) noexcept;
