// Runs the product effect through its host wrapper on stereo noise at
// 44100 Hz and reports CPU time per second of audio and the real-time factor.
#include "engine/dsp/QorSorvalen.h"
#include "engine/dsp/TPublicEffect.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr int sampleRate = 44100;

enum class Signal { noise, silenceAfterBurst };

void runEngine (benchmark::State& state, int model, int hostBlock, Signal signal)
{
    TPublicEffect engine (createQorSorvalen());
    engine.prepare (2, 2, static_cast<float> (sampleRate));
    engine.reset();
    engine.getEffect()->setParameter (QorSorvalen::modelIndex, false, static_cast<float> (model));
    engine.getEffect()->setParameter (QorSorvalen::dryIndex, false, 100.0f);
    engine.getEffect()->setParameter (QorSorvalen::wetIndex, false, 50.0f);
    engine.getEffect()->setParameter (QorSorvalen::compressionIndex, false, 40.0f);

    // One second of input per channel.
    std::vector<float> input[2], output[2];
    std::uint32_t seed = 12345;
    for (int c = 0; c < 2; ++c)
    {
        input[c].resize (sampleRate);
        output[c].resize (sampleRate);
        for (auto& x : input[c])
        {
            seed = seed * 1664525u + 1013904223u;
            x = 0.5f * (static_cast<float> (seed >> 8) / 8388608.0f - 1.0f);
        }
    }

    if (signal == Signal::silenceAfterBurst)
    {
        // A loud burst, then the measured signal is digital silence.
        for (int c = 0; c < 2; ++c)
            for (auto& x : input[c])
                x *= 16.0f;

        float* in[2] = { input[0].data(), input[1].data() };
        float* out[2] = { output[0].data(), output[1].data() };
        engine.process (out, in, sampleRate);

        for (int c = 0; c < 2; ++c)
            std::fill (input[c].begin(), input[c].end(), 0.0f);

        // Let everything release for ten seconds before measuring.
        for (int s = 0; s < 10; ++s)
            engine.process (out, in, sampleRate);
    }

    std::int64_t samples = 0;

    for (auto _ : state)
    {
        for (int p = 0; p + hostBlock <= sampleRate; p += hostBlock)
        {
            float* in[2] = { input[0].data() + p, input[1].data() + p };
            float* out[2] = { output[0].data() + p, output[1].data() + p };
            engine.process (out, in, hostBlock);
        }
        samples += (sampleRate / hostBlock) * hostBlock;
        benchmark::DoNotOptimize (output[0].data());
        benchmark::ClobberMemory();
    }

    // Seconds of audio per second of CPU, and CPU microseconds per second of audio.
    const double audioSeconds = static_cast<double> (samples) / sampleRate;
    state.counters["realtime_x"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
    state.counters["cpu_us_per_audio_s"] = benchmark::Counter (audioSeconds * 1e-6,
                                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void model361 (benchmark::State& s) { runEngine (s, 0, static_cast<int> (s.range (0)), Signal::noise); }
void model180 (benchmark::State& s) { runEngine (s, 1, static_cast<int> (s.range (0)), Signal::noise); }
void model361SilenceAfterBurst (benchmark::State& s) { runEngine (s, 0, static_cast<int> (s.range (0)), Signal::silenceAfterBurst); }
void model180SilenceAfterBurst (benchmark::State& s) { runEngine (s, 1, static_cast<int> (s.range (0)), Signal::silenceAfterBurst); }
} // namespace

BENCHMARK (model361)->Arg (512)->Arg (100)->Unit (benchmark::kMillisecond);
BENCHMARK (model180)->Arg (512)->Arg (100)->Unit (benchmark::kMillisecond);
BENCHMARK (model361SilenceAfterBurst)->Arg (512)->Arg (100)->Unit (benchmark::kMillisecond);
BENCHMARK (model180SilenceAfterBurst)->Arg (512)->Arg (100)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
