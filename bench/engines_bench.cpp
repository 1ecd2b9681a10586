// Per-sample cost of each engine type, called through the engine base as the processing frame calls it.
#include "engines/zunEngineFactory.h"
#include "engines/zunEngineTable.h"

#include "dsp/simd/kqsp_simd.h"
#include <array>
#include <benchmark/benchmark.h>
#include <cmath>

namespace
{
constexpr int kBlockSamples = 256;

std::array<float, kBlockSamples> bandSignal()
{
    std::array<float, kBlockSamples> block{};
    for (int n = 0; n < kBlockSamples; ++n)
        block[n] =
            0.6f * static_cast<float>(std::sin(0.07 * n)) + 0.1f * static_cast<float>(std::sin(1.3 * n));
    return block;
}

void engineProcess(benchmark::State& state)
{
    const int typeId = static_cast<int>(state.range(0));
    auto owned = zunMakeEngine(typeId);
    zunDistortEngine* engine = owned.get();
    for (int knob = 0; knob < 3; ++knob)
        engine->setKnob(knob, 0.6f);
    const auto input = bandSignal();
    std::array<float, kBlockSamples> output{};
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(engine); // keep the call virtual, as in the frame
        for (int n = 0; n < kBlockSamples; ++n)
            output[n] = engine->process(input[n]);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(zunEngineType(typeId).name);
    state.counters["per_sample"] =
        benchmark::Counter(static_cast<double>(kBlockSamples),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The frame's form: processBlock over runs of one control tick (32 samples), each knob at the range's
// 1 / 100 (knob 1 at 0 gives "Degrade" its rate 1, knob 3 at 1 its longest error period) or at 0.35.
void engineProcessBlock(benchmark::State& state)
{
    constexpr int kRunSamples = 32;
    const int typeId = static_cast<int>(state.range(0));
    const float knobs[2][3] = {{0.0f, 0.0f, 1.0f}, {0.35f, 0.55f, 0.2f}};
    const auto& setting = knobs[state.range(1)];
    auto owned = zunMakeEngine(typeId);
    zunDistortEngine* engine = owned.get();
    for (int knob = 0; knob < 3; ++knob)
        engine->setKnob(knob, setting[knob]);
    const auto input = bandSignal();
    std::array<float, kBlockSamples> samples{};
    for (auto _ : state)
    {
        samples = input;
        benchmark::DoNotOptimize(engine);
        for (int n = 0; n < kBlockSamples; n += kRunSamples)
            engine->processBlock(samples.data() + n, kRunSamples);
        benchmark::DoNotOptimize(samples.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(zunEngineType(typeId).name);
    state.counters["per_sample"] =
        benchmark::Counter(static_cast<double>(kBlockSamples),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The frame's form at small host blocks: one processPair per stereo sample through the engine base, the
// left and right engines of one type with different knobs (0.35 / 0.55 / 0.2 and 0.6 / 0.3 / 0.8).
// Chained (second argument 1), each pair's output goes into the next pair's input, as in "Series", so
// the step's latency counts; otherwise the pairs are independent, as the bands of "Multi".
void enginePair(benchmark::State& state)
{
    const int typeId = static_cast<int>(state.range(0));
    const bool chained = state.range(1) != 0;
    const float knobs[2][3] = {{0.35f, 0.55f, 0.2f}, {0.6f, 0.3f, 0.8f}};
    auto ownedLeft = zunMakeEngine(typeId), ownedRight = zunMakeEngine(typeId);
    zunDistortEngine* left = ownedLeft.get();
    zunDistortEngine* right = ownedRight.get();
    for (int knob = 0; knob < 3; ++knob)
    {
        left->setKnob(knob, knobs[0][knob]);
        right->setKnob(knob, knobs[1][knob]);
    }
    const auto input = bandSignal();
    std::array<float, 2 * kBlockSamples> output{};
    const kqsp_simd::f32x4 feedback = kqsp_simd::fill4(0.25f);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(left); // keep the call virtual, as in the frame
        kqsp_simd::f32x4 y = kqsp_simd::zero4();
        for (int n = 0; n < kBlockSamples; ++n)
        {
            kqsp_simd::f32x4 x = kqsp_simd::make4(input[n], input[kBlockSamples - 1 - n], 0.0f, 0.0f);
            if (chained) x = kqsp_simd::add(x, kqsp_simd::mul(feedback, y));
            y = left->processPair(*right, x);
            kqsp_simd::storePair(output.data() + 2 * n, y);
        }
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(zunEngineType(typeId).name);
    state.counters["per_pair"] =
        benchmark::Counter(static_cast<double>(kBlockSamples),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(enginePair)->ArgsProduct({benchmark::CreateDenseRange(1, kNumEngineTypes - 1, 1), {0, 1}});
BENCHMARK(engineProcess)->DenseRange(0, kNumEngineTypes - 1);
BENCHMARK(engineProcessBlock)->ArgsProduct({benchmark::CreateDenseRange(0, kNumEngineTypes - 1, 1), {0, 1}});
