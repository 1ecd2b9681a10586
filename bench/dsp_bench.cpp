// Per-sample cost of the DSP blocks, each run over one block of noise; the "per_sample" counter is the
// time per sample (or per stereo pair).

#include "dsp/kqsp_compressor.h"
#include "dsp/kqsp_filter_crossover_lr_4.h"
#include "dsp/kqsp_filter_kq_moog.h"
#include "dsp/kqsp_filter_rbj.h"
#include "dsp/kqsp_smoother.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace
{
constexpr int blockLength = 4096;

std::vector<float> noiseBlock(float peak)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<float> noise(-peak, peak);
    std::vector<float> block(blockLength);
    for (float& x : block)
        x = noise(random);
    return block;
}

void countSamples(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * blockLength);
    state.counters["per_sample"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * blockLength,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// Runs body(x) for every sample of a noise block per iteration, keeping the results alive.
template <typename Body> void runBlock(benchmark::State& state, float peak, Body body)
{
    const std::vector<float> input = noiseBlock(peak);
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (float x : input)
            sum += body(x);
        benchmark::DoNotOptimize(sum);
    }
    countSamples(state);
}

void SmootherTick(benchmark::State& state)
{
    kqsp_smoother smoother;
    smoother.setUpdateInterval(32);
    runBlock(state, 1.0f,
             [&](float x)
             {
                 smoother.setTarget(x);
                 return smoother.tick();
             });
}
BENCHMARK(SmootherTick);

void BiquadLowPass(benchmark::State& state)
{
    kqsp_filter_rbj_low_pass lowPass;
    runBlock(state, 1.0f, [&](float x) { return lowPass.process(x); });
}
BENCHMARK(BiquadLowPass);

void CrossoverSplit(benchmark::State& state)
{
    kqsp_filter_crossover_lr_4 split;
    runBlock(state, 1.0f,
             [&](float x)
             {
                 float high = 0.0f;
                 const float low = split.processSplit(x, high);
                 return low + high;
             });
}
BENCHMARK(CrossoverSplit);

/// The frame's pattern: the split frequency re-applied every 32 samples, unchanged once settled.
void CrossoverSplitWithControlTicks(benchmark::State& state)
{
    kqsp_filter_crossover_lr_4 split;
    int sample = 0;
    runBlock(state, 1.0f,
             [&](float x)
             {
                 if ((++sample & 31) == 0) split.setFrequency(300.0f);
                 float high = 0.0f;
                 const float low = split.processSplit(x, high);
                 return low + high;
             });
}
BENCHMARK(CrossoverSplitWithControlTicks);

void LadderOpen(benchmark::State& state)
{
    kqsp_filter_kq_moog ladder;
    ladder.setFrequency(23544.68f);
    ladder.setQNormalised(0.3f);
    runBlock(state, 1.0f, [&](float x) { return ladder.process(x); });
}
BENCHMARK(LadderOpen);

/// The compressor as the frame sets it at amount 1: signal 10 dB up, most samples above the -30 dB
/// threshold (logarithm and power each sample).
void setAmountOne(kqsp_compressor& compressor)
{
    compressor.setAttack(0.0005f);
    compressor.setInputGain(10.0f);
    compressor.setOutputGain(18.0f);
    compressor.setRatio(1000.0f);
    compressor.setRelease(0.05f);
    compressor.setThreshold(-30.0f);
}

void CompressorAboveThreshold(benchmark::State& state)
{
    kqsp_compressor compressor;
    setAmountOne(compressor);
    runBlock(state, 0.5f, [&](float x) { return compressor.process(x); });
}
BENCHMARK(CompressorAboveThreshold);

/// The frame's form: the same samples, the level and gain without the library's log10 and pow.
void CompressorFastAboveThreshold(benchmark::State& state)
{
    kqsp_compressor compressor;
    setAmountOne(compressor);
    runBlock(state, 0.5f, [&](float x) { return compressor.processFast(x); });
}
BENCHMARK(CompressorFastAboveThreshold);

/// Amount 0: a 0 dBFS limiter that a normal signal never reaches (the logarithm is skipped).
void CompressorBelowThreshold(benchmark::State& state)
{
    kqsp_compressor compressor;
    compressor.setAttack(0.0005f);
    compressor.setInputGain(0.0f);
    compressor.setOutputGain(0.0f);
    compressor.setRatio(1000.0f);
    compressor.setRelease(0.05f);
    compressor.setThreshold(0.0f);
    runBlock(state, 0.5f, [&](float x) { return compressor.process(x); });
}
BENCHMARK(CompressorBelowThreshold);

/// The linked stereo form, with the library's level and gain or their fast forms.
template <bool fast> void CompressorStereoAboveThreshold(benchmark::State& state)
{
    kqsp_compressor compressor;
    setAmountOne(compressor);
    runBlock(state, 0.5f,
             [&](float x)
             {
                 float left = 0.0f, right = 0.0f;
                 if constexpr (fast)
                     compressor.processStereoFast(x, -0.5f * x, left, right);
                 else
                     compressor.processStereo(x, -0.5f * x, left, right);
                 return left + right;
             });
}
BENCHMARK_TEMPLATE(CompressorStereoAboveThreshold, false)->Name("CompressorStereoAboveThreshold");
BENCHMARK_TEMPLATE(CompressorStereoAboveThreshold, true)->Name("CompressorStereoFastAboveThreshold");
} // namespace
