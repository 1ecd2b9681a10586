// The whole processReplacing of one instance at 44100 Hz: "Multi Init", the most expensive factory
// program, a "Series" program, "Multi Init" in 1-frame blocks, and "Multi Init" and "Warp Factor" in
// mono. Counters: ns per frame and the multiple of real time. BM_EveryProgram measures all 64, to find
// the most expensive one again; BM_EveryProgramOneFrameBlocks all 64 in 1-frame blocks, where the cost is
// the latency of one frame's path rather than the throughput of many.

#include "params/zunFactoryPrograms.h"
#include "shell/Ferrovox.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr float kRateHz = 44100.0f;
constexpr int kBlockFrames = 512;
constexpr int kMultiInit = 0;
constexpr int kMostExpensive = 37; // "Series - Superwarp", by BM_EveryProgram
constexpr int kSeriesProgram = 38; // "Series - Triple Ring"
constexpr int kWarpFactor = 22;    // "Warp" in every band, compressing: the heaviest with the one above

intptr_t versionOnlyHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

/// A host without a second output pin, for the mono form.
intptr_t monoHost(AEffect*, int32_t opcode, int32_t index, intptr_t, void*, float)
{
    if (opcode == audioMasterPinConnected) return index == 1 ? 1 : 0;
    return opcode == audioMasterVersion ? 2400 : 0;
}

void runProgram(benchmark::State& state, int program, int blockFrames, audioMasterCallback host)
{
    auto effect = std::make_unique<Ferrovox>(host);
    effect->setSampleRate(kRateHz);
    effect->setBlockSize(blockFrames);
    effect->setProgram(program);
    effect->resume();

    // A second of music-like noise, looped, so the engines see a realistic signal.
    const int frames = static_cast<int>(kRateHz);
    std::vector<float> left(frames), right(frames), outLeft(blockFrames), outRight(blockFrames);
    std::uint32_t seed = 12345;
    for (int i = 0; i < frames; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        left[i] = 0.4f * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
        seed = seed * 1664525u + 1013904223u;
        right[i] = 0.4f * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
    }
    int position = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        if (position + blockFrames > frames) position = 0;
        float* in[2] = {left.data() + position, right.data() + position};
        float* out[2] = {outLeft.data(), outRight.data()};
        effect->processReplacing(in, out, blockFrames);
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::DoNotOptimize(outRight.data());
        benchmark::ClobberMemory();
        position += blockFrames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double processed = static_cast<double>(state.iterations()) * blockFrames;
    state.counters["ns_per_frame"] = seconds * 1e9 / processed;
    state.counters["x_realtime"] = processed / kRateHz / seconds;
}

void BM_MultiInit(benchmark::State& state)
{
    runProgram(state, kMultiInit, kBlockFrames, versionOnlyHost);
}
void BM_MostExpensiveProgram(benchmark::State& state)
{
    runProgram(state, kMostExpensive, kBlockFrames, versionOnlyHost);
}
void BM_SeriesProgram(benchmark::State& state)
{
    runProgram(state, kSeriesProgram, kBlockFrames, versionOnlyHost);
}
void BM_MultiInitOneFrameBlocks(benchmark::State& state)
{
    runProgram(state, kMultiInit, 1, versionOnlyHost);
}
void BM_MultiInitMono(benchmark::State& state)
{
    runProgram(state, kMultiInit, kBlockFrames, monoHost);
}
void BM_WarpFactorMono(benchmark::State& state)
{
    runProgram(state, kWarpFactor, kBlockFrames, monoHost);
}
void BM_EveryProgram(benchmark::State& state)
{
    const int program = static_cast<int>(state.range(0));
    state.SetLabel(zunFactoryPrograms[program].name);
    runProgram(state, program, kBlockFrames, versionOnlyHost);
}
void BM_EveryProgramMono(benchmark::State& state)
{
    const int program = static_cast<int>(state.range(0));
    state.SetLabel(zunFactoryPrograms[program].name);
    runProgram(state, program, kBlockFrames, monoHost);
}
void BM_EveryProgramOneFrameBlocks(benchmark::State& state)
{
    const int program = static_cast<int>(state.range(0));
    state.SetLabel(zunFactoryPrograms[program].name);
    runProgram(state, program, 1, versionOnlyHost);
}
} // namespace

BENCHMARK(BM_MultiInit);
BENCHMARK(BM_MostExpensiveProgram);
BENCHMARK(BM_SeriesProgram);
BENCHMARK(BM_MultiInitOneFrameBlocks);
BENCHMARK(BM_MultiInitMono);
BENCHMARK(BM_WarpFactorMono);
BENCHMARK(BM_EveryProgram)->DenseRange(0, kNumFactoryPrograms - 1);
BENCHMARK(BM_EveryProgramMono)->DenseRange(0, kNumFactoryPrograms - 1);
BENCHMARK(BM_EveryProgramOneFrameBlocks)->DenseRange(0, kNumFactoryPrograms - 1);
