// Per-sample cost of the waveshapers, the wavetable oscillator and the envelope follower.
#include "dsp/kqsp_distort_cubic_sigmoid.h"
#include "dsp/kqsp_distort_parabolic.h"
#include "dsp/kqsp_env.h"
#include "dsp/kqsp_osc.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cmath>

namespace
{
// Samples handled per benchmark iteration; reportPerSample divides by the same constant, so a loop
// that runs another count would report a wrong cost.
constexpr int kBlockSamples = 256;

// A sine of peak 0.7 advancing 0.05 rad per sample: 256 samples span 12.8 rad, about two cycles,
// so both polarities are exercised.
std::array<float, kBlockSamples> testSignal()
{
    std::array<float, kBlockSamples> block{};
    for (int n = 0; n < kBlockSamples; ++n)
        block[n] = 0.7f * static_cast<float>(std::sin(0.05 * n));
    return block;
}

// The rate flag scales 256 by the iteration count and divides by elapsed time; the invert flag
// turns samples per second into seconds per sample. An iteration of 512 ns thus reports 2 ns.
void reportPerSample(benchmark::State& state)
{
    state.counters["per_sample"] =
        benchmark::Counter(static_cast<double>(kBlockSamples),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <class Shaper> void shaperProcess(benchmark::State& state)
{
    Shaper shaper;
    shaper.setDrive(3.0f);
    shaper.setMix(0.7f);
    const auto input = testSignal();
    std::array<float, kBlockSamples> output{};
    for (auto _ : state)
    {
        for (int n = 0; n < kBlockSamples; ++n)
            output[n] = shaper.process(input[n]);
        // Exposing the buffer and clobbering memory forces the stores to happen; otherwise the
        // optimizer could drop the loop whose result nobody reads.
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    reportPerSample(state);
}

void oscTick(benchmark::State& state)
{
    kqsp_osc osc;
    osc.init();
    osc.set(kqsp_osc::kMsgFrequency, 440.0f);
    std::array<float, kBlockSamples> output{};
    for (auto _ : state)
    {
        // The oscillator is set up once, outside the timing, and keeps running from one iteration
        // to the next.
        for (int n = 0; n < kBlockSamples; ++n)
            output[n] = osc.tick();
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    reportPerSample(state);
}

void envProcess(benchmark::State& state)
{
    kqsp_env env;
    env.init();
    env.set(kqsp_env::kMsgAttackTime, 3.125e-7f);
    env.set(kqsp_env::kMsgReleaseTime, 0.003125f);
    const auto input = testSignal();
    std::array<float, kBlockSamples> output{};
    for (auto _ : state)
    {
        // Rectifies the sine so the follower gets levels from 0 to 0.7; the fabs is part of the
        // measured cost.
        for (int n = 0; n < kBlockSamples; ++n)
            output[n] = env.process(std::fabs(input[n]));
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    reportPerSample(state);
}
} // namespace

BENCHMARK(shaperProcess<kqsp_distort_parabolic>);
BENCHMARK(shaperProcess<kqsp_distort_cubic_sigmoid>);
BENCHMARK(oscTick);
BENCHMARK(envProcess);
