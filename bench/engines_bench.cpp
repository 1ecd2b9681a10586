// Per-sample cost of each engine type, called through the engine base as the processing frame calls it.
#include "engines/zunEngineFactory.h"
#include "engines/zunEngineTable.h"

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
        block[n] = 0.6f * static_cast<float>(std::sin(0.07 * n)) + 0.1f * static_cast<float>(std::sin(1.3 * n));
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
    state.counters["per_sample"] = benchmark::Counter(
        static_cast<double>(kBlockSamples), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(engineProcess)->DenseRange(0, kNumEngineTypes - 1);
