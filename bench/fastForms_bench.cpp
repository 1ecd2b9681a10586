// The frame's fast forms against the plain ones they replace, per sample: the sine, the level in dB and
// the power of ten that round to the library's floats, four biquad sections in lanes against four
// sections one by one, and two ladders in lanes against two in turn. "per_sample" is the time per
// sample (per lane step for the lane forms, which do four or two samples' work).

#include "dsp/kqsp_biquad_lanes.h"
#include "dsp/kqsp_filter_kq_moog.h"
#include "dsp/kqsp_filter_rbj.h"
#include "dsp/kqsp_ladder_pair.h"
#include "dsp/kqsp_level_math.h"
#include "dsp/kqsp_sine.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr int kBlock = 4096;

std::vector<float> noise(float low, float high)
{
    std::mt19937 random(2);
    std::uniform_real_distribution<float> d(low, high);
    std::vector<float> v(kBlock);
    for (float& x : v)
        x = d(random);
    return v;
}

void perSample(benchmark::State& state)
{
    state.counters["per_sample"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlock,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void LibrarySine(benchmark::State& state)
{
    const auto in = noise(-1.0f, 1.0f);
    for (auto _ : state)
        for (float x : in)
            benchmark::DoNotOptimize(static_cast<float>(std::sin(static_cast<double>(x) * 28.27)));
    perSample(state);
}
BENCHMARK(LibrarySine);

void SinePairToFloat(benchmark::State& state)
{
    const auto in = noise(-1.0f, 1.0f);
    for (auto _ : state)
        for (int i = 0; i < kBlock; i += 2)
            benchmark::DoNotOptimize(kqsp_sinToFloatPair(
                kqsp_simd::mul(kqsp_simd::make2(in[i], in[i + 1]), kqsp_simd::fill2(28.27))));
    perSample(state);
}
BENCHMARK(SinePairToFloat);

// Each pair's arguments from the previous pair's results, as "Warp" bands in series take them within one
// sample: the latency of the pair rather than its throughput.
void SinePairToFloatChained(benchmark::State& state)
{
    const auto in = noise(-1.0f, 1.0f);
    kqsp_simd::f32x4 y = kqsp_simd::zero4();
    for (auto _ : state)
        for (int i = 0; i < kBlock; i += 2)
            y = kqsp_sinToFloatPair(
                kqsp_simd::mul(kqsp_simd::add(kqsp_simd::lowToDouble(y), kqsp_simd::make2(in[i], in[i + 1])),
                               kqsp_simd::fill2(28.27)));
    benchmark::DoNotOptimize(y);
    perSample(state);
}
BENCHMARK(SinePairToFloatChained);

// Envelopes from -20 to +10 dB and exponents of reductions up to 40 dB, as the compressor meets them.
void LibraryLevelDb(benchmark::State& state)
{
    const auto in = noise(0.1f, 3.2f);
    for (auto _ : state)
        for (float e : in)
            benchmark::DoNotOptimize(static_cast<float>(20.0 * std::log10(static_cast<double>(e))));
    perSample(state);
}
BENCHMARK(LibraryLevelDb);

void LevelDb(benchmark::State& state)
{
    const auto in = noise(0.1f, 3.2f);
    for (auto _ : state)
        for (float e : in)
            benchmark::DoNotOptimize(kqsp_levelDb(e));
    perSample(state);
}
BENCHMARK(LevelDb);

void LibraryPowerOfTen(benchmark::State& state)
{
    const auto in = noise(-2.0f, 0.0f);
    for (auto _ : state)
        for (float q : in)
            benchmark::DoNotOptimize(static_cast<float>(std::pow(10.0, static_cast<double>(q))));
    perSample(state);
}
BENCHMARK(LibraryPowerOfTen);

void PowerOfTen(benchmark::State& state)
{
    const auto in = noise(-2.0f, 0.0f);
    for (auto _ : state)
        for (float q : in)
            benchmark::DoNotOptimize(kqsp_powerOfTen(q));
    perSample(state);
}
BENCHMARK(PowerOfTen);

void FourSectionsOneByOne(benchmark::State& state)
{
    const auto in = noise(-1.0f, 1.0f);
    kqsp_filter_rbj_low_pass a, c;
    kqsp_filter_rbj_high_pass b, d;
    for (auto _ : state)
        for (float x : in)
            benchmark::DoNotOptimize(a.process(x) + b.process(x) + c.process(x) + d.process(x));
    perSample(state);
}
BENCHMARK(FourSectionsOneByOne);

void FourSectionsInLanes(benchmark::State& state)
{
    const auto in = noise(-1.0f, 1.0f);
    kqsp_filter_rbj_low_pass a, c;
    kqsp_filter_rbj_high_pass b, d;
    kqsp_biquad_lanes lanes;
    lanes.load({&a, &b, &c, &d});
    for (auto _ : state)
        for (float x : in)
            benchmark::DoNotOptimize(lanes.process(kqsp_simd::fill4(x)));
    perSample(state);
}
BENCHMARK(FourSectionsInLanes);

void TwoLaddersInTurn(benchmark::State& state)
{
    const auto in = noise(-0.5f, 0.5f);
    kqsp_filter_kq_moog left, right;
    for (kqsp_filter_kq_moog* f : {&left, &right})
    {
        f->setFrequency(2000.0f);
        f->setQNormalised(0.5f);
    }
    for (auto _ : state)
        for (float x : in)
            benchmark::DoNotOptimize(right.process(x) + left.process(x));
    perSample(state);
}
BENCHMARK(TwoLaddersInTurn);

void TwoLaddersInLanes(benchmark::State& state)
{
    const auto in = noise(-0.5f, 0.5f);
    kqsp_filter_kq_moog left, right;
    for (kqsp_filter_kq_moog* f : {&left, &right})
    {
        f->setFrequency(2000.0f);
        f->setQNormalised(0.5f);
    }
    kqsp_ladder_pair pair;
    pair.load(left, right);
    const kqsp_simd::f64x2 offsets = kqsp_simd::make2(-1e-5, 1e-5);
    for (auto _ : state)
        for (float x : in)
            benchmark::DoNotOptimize(pair.process(kqsp_simd::fill2(x), offsets));
    perSample(state);
}
BENCHMARK(TwoLaddersInLanes);
} // namespace
