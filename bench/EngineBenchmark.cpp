// Runs the product effect through its host wrapper on stereo noise at
// 44100 Hz and reports CPU time per second of audio and the real-time factor.
//
// A real-time factor moves with whatever else the machine runs, so each
// model's kernels are also timed against the plain scalar version of the same
// algorithm (the one the tests compare them with) on the same blocks, turn
// about in the same iterations: "vs_scalar" is how many times faster the
// model runs than that version, a figure that stays put on a busy machine;
// "vs_scalar_sse2" is the same for the SSE2 kernels, which every x86-64
// processor runs (on a processor without AVX2 both figures are SSE2's).
#include "engine/dsp/QorSorvalen.h"
#include "engine/dsp/ScalarModels.h"
#include "engine/dsp/TPublicEffect.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace
{
constexpr int sampleRate = 44100;

enum class Signal { noise, silenceAfterBurst };

using Clock = std::chrono::steady_clock;

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

/** One second of stereo input: noise, or silence after ten seconds of
    release from a loud burst (which every runner below is given first).
*/
struct StereoSecond
{
    explicit StereoSecond (Signal s)
        : signal (s)
    {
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
    }

    /** Runs process (out, in, count) over the burst and the release, and
        leaves the measured signal in place.
    */
    template <typename Process>
    void prime (Process&& process)
    {
        if (signal != Signal::silenceAfterBurst)
            return;

        std::vector<float> burst[2] = { input[0], input[1] };
        for (auto& channel : burst)
            for (auto& x : channel)
                x *= 16.0f;
        process (burst, sampleRate);

        std::vector<float> silence[2] = { std::vector<float> (sampleRate), std::vector<float> (sampleRate) };
        for (int s = 0; s < 10; ++s)
            process (silence, sampleRate);

        input[0].assign (sampleRate, 0.0f);
        input[1].assign (sampleRate, 0.0f);
    }

    Signal signal;
    std::vector<float> input[2], output[2];
};

/** A model (Dolby361 or DBX180A) on 32-sample blocks, as the top effect
    calls it, on its best kernels and on SSE2's, and the same model run by
    its scalar version.
*/
template <typename Model>
struct BlockRunner
{
    BlockRunner (StereoSecond& second, void (*scalarProcess) (Model&, ChannelBlock*, const ChannelBlock*))
        : scalar (scalarProcess)
    {
        modelSse2.setInstructionSet (InstructionSet::sse2);

        for (Model* m : { &model, &modelSse2, &reference })
        {
            m->prepare (2, 2, static_cast<float> (sampleRate));
            m->reset();
            m->setParameter (Model::dryIndex, false, 100.0f);
            m->setParameter (Model::wetIndex, false, 50.0f);
            m->setParameter (Model::compressionIndex, false, 40.0f);
        }

        second.prime ([this] (std::vector<float>* in, int count)
        {
            loadBlocks (in, count);
            run (model, nullptr);
            run (modelSse2, nullptr);
            run (reference, scalar);
        });
        loadBlocks (second.input, sampleRate);
    }

    void loadBlocks (std::vector<float>* in, int count)
    {
        blocks.resize (static_cast<size_t> (count / blockSize));
        for (size_t b = 0; b < blocks.size(); ++b)
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    blocks[b].channels[c].samples[i] = in[c][b * blockSize + static_cast<size_t> (i)];
    }

    void run (Model& m, void (*scalarProcess) (Model&, ChannelBlock*, const ChannelBlock*))
    {
        for (const auto& block : blocks)
        {
            if (scalarProcess != nullptr)
                scalarProcess (m, out, block.channels);
            else
                m.process (out, block.channels);
        }
        benchmark::DoNotOptimize (out[0].samples);
        benchmark::ClobberMemory();
    }

    /** Seconds for one second of audio through m. */
    double time (Model& m, void (*scalarProcess) (Model&, ChannelBlock*, const ChannelBlock*))
    {
        const auto start = Clock::now();
        run (m, scalarProcess);
        return secondsSince (start);
    }

    Model model, modelSse2, reference;
    void (*scalar) (Model&, ChannelBlock*, const ChannelBlock*);
    struct StereoBlock
    {
        ChannelBlock channels[2];
    };

    std::vector<StereoBlock> blocks;
    ChannelBlock out[2];
};

void processDbx (DBX180A& d, ChannelBlock* outputs, const ChannelBlock* inputs)
{
    processDbxScalar (d, outputs, inputs);
}

template <typename Model>
void runEngine (benchmark::State& state, int modelIndex, int hostBlock, Signal signal,
                void (*scalarProcess) (Model&, ChannelBlock*, const ChannelBlock*))
{
    TPublicEffect engine (createQorSorvalen());
    engine.prepare (2, 2, static_cast<float> (sampleRate));
    engine.reset();
    engine.getEffect()->setParameter (QorSorvalen::modelIndex, false, static_cast<float> (modelIndex));
    engine.getEffect()->setParameter (QorSorvalen::dryIndex, false, 100.0f);
    engine.getEffect()->setParameter (QorSorvalen::wetIndex, false, 50.0f);
    engine.getEffect()->setParameter (QorSorvalen::compressionIndex, false, 40.0f);

    StereoSecond second (signal);
    const auto processEngine = [&engine] (std::vector<float>* in, std::vector<float>* out, int count, int block)
    {
        for (int p = 0; p + block <= count; p += block)
        {
            float* ins[2] = { in[0].data() + p, in[1].data() + p };
            float* outs[2] = { out[0].data() + p, out[1].data() + p };
            engine.process (outs, ins, block);
        }
    };
    second.prime ([&] (std::vector<float>* in, int count) { processEngine (in, second.output, count, count); });

    BlockRunner<Model> runner (second, scalarProcess);
    double engineSeconds = 0.0, modelSeconds = 0.0, sse2Seconds = 0.0, scalarSeconds = 0.0;
    std::int64_t samples = 0;

    for (auto _ : state)
    {
        const auto start = Clock::now();
        processEngine (second.input, second.output, sampleRate, hostBlock);
        const double seconds = secondsSince (start);
        state.SetIterationTime (seconds);
        engineSeconds += seconds;
        benchmark::DoNotOptimize (second.output[0].data());
        benchmark::ClobberMemory();
        samples += (sampleRate / hostBlock) * hostBlock;

        modelSeconds += runner.time (runner.model, nullptr);
        sse2Seconds += runner.time (runner.modelSse2, nullptr);
        scalarSeconds += runner.time (runner.reference, scalarProcess);
    }

    // Seconds of audio per second of processing, and microseconds of
    // processing per second of audio (on one pinned core, processing time is
    // CPU time).
    const double audioSeconds = static_cast<double> (samples) / sampleRate;
    state.counters["realtime_x"] = audioSeconds / engineSeconds;
    state.counters["us_per_audio_s"] = engineSeconds * 1e6 / audioSeconds;
    state.counters["vs_scalar"] = scalarSeconds / modelSeconds;
    state.counters["vs_scalar_sse2"] = scalarSeconds / sse2Seconds;
}

void model361 (benchmark::State& s) { runEngine<Dolby361> (s, 0, static_cast<int> (s.range (0)), Signal::noise, processDolbyScalar); }
void model180 (benchmark::State& s) { runEngine<DBX180A> (s, 1, static_cast<int> (s.range (0)), Signal::noise, processDbx); }
void model361SilenceAfterBurst (benchmark::State& s) { runEngine<Dolby361> (s, 0, static_cast<int> (s.range (0)), Signal::silenceAfterBurst, processDolbyScalar); }
void model180SilenceAfterBurst (benchmark::State& s) { runEngine<DBX180A> (s, 1, static_cast<int> (s.range (0)), Signal::silenceAfterBurst, processDbx); }
} // namespace

BENCHMARK (model361)->Arg (512)->Arg (100)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (model180)->Arg (512)->Arg (100)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (model361SilenceAfterBurst)->Arg (512)->Arg (100)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (model180SilenceAfterBurst)->Arg (512)->Arg (100)->UseManualTime()->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
