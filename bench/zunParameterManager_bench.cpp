#include "params/kq_copyText.h"
#include "params/zunParameterIds.h"
#include "params/zunParameterManager.h"

#include <benchmark/benchmark.h>

// What automation costs per change: the conversion of a normalised value on the effect's curve types.
static void BM_SetNormalisedAllParameters(benchmark::State& state)
{
    zunParameterManager manager;
    float x = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < kNumParameters; ++i)
            manager.setNormalised(i, x);
        x = x < 1.0f ? x + 0.001f : 0.0f;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNumParameters);
}
BENCHMARK(BM_SetNormalisedAllParameters);

// What the processing frame reads at a control tick.
static void BM_ProcessingValuesAllParameters(benchmark::State& state)
{
    zunParameterManager manager;
    for (auto _ : state)
        for (int i = 0; i < kNumParameters; ++i)
            benchmark::DoNotOptimize(manager.getProcessingValue(i));
    state.SetItemsProcessed(state.iterations() * kNumParameters);
}
BENCHMARK(BM_ProcessingValuesAllParameters);

// What a host's display request costs.
static void BM_DisplayAllParameters(benchmark::State& state)
{
    zunParameterManager manager;
    char buffer[kHostTextLength + 1];
    for (auto _ : state)
        for (int i = 0; i < kNumParameters; ++i)
        {
            manager.getDisplay(i, buffer, kHostTextLength);
            benchmark::DoNotOptimize(buffer);
        }
    state.SetItemsProcessed(state.iterations() * kNumParameters);
}
BENCHMARK(BM_DisplayAllParameters);
