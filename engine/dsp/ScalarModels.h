#pragma once

#include "engine/dsp/ChannelBlock.h"

class DBX180A;
class Dolby361;
struct DbxChannelStrip;
struct DolbyChannelStrip;

/** The two models' algorithms as written, one sample at a time with the kit's
    scalar pieces: what the lane kernels are measured against, by the tests
    for their results and by the benchmark for their speed. Each advances the
    state of the model or strip it is given as that model's process would.
*/
using ScalarFunction = float (*) (float);

float libraryLog (float x) noexcept;
float libraryExp (float x) noexcept;

/** One "361" strip block; in is already scaled by the input gain. */
void processDolbyStripScalar (DolbyChannelStrip& strip, float* out, const float* in) noexcept;

/** One "361" block over the model's output channels. */
void processDolbyScalar (Dolby361& model, ChannelBlock* outputs, const ChannelBlock* inputs) noexcept;

/** One "180" strip block with input gain G and output gain K. */
void processDbxStripScalar (DbxChannelStrip& strip, float* out, const float* in, float G, float K,
                            ScalarFunction ln = libraryLog, ScalarFunction exp = libraryExp) noexcept;

/** One "180" block over the model's output channels, meter included. */
void processDbxScalar (DBX180A& model, ChannelBlock* outputs, const ChannelBlock* inputs,
                       ScalarFunction ln = libraryLog, ScalarFunction exp = libraryExp) noexcept;
