#include "engines/zunFuzz.h"

#include "dsp/kqsp_four_lanes.h"
#include "engines/zunFuzzTable.h"

#include <cmath>
#include <cstdint>

namespace
{
constexpr double kDriveRange = 31.415926536; // 10π: amount 1 drives by 1 + 10π ≈ 32.4
constexpr double kTableScale = 255.0;        // a = ±1 lands on entries 1 and 511
constexpr double kTableCentre = 256.0;       // a = 0 lands on entry 256, not on the zero at 255
constexpr int kLastEntry = kFuzzTableSize - 1;
} // namespace

float zunFuzz::process(float x) noexcept
{
    float a = static_cast<float>(drive() * static_cast<double>(x));
    if (a > 1.0f)
        a = 1.0f;
    else if (a < -1.0f)
        a = -1.0f;
    else if (std::isnan(a))
        a = 0.0f; // would index far outside the table
    const float p = static_cast<float>(static_cast<double>(a) * kTableScale + kTableCentre);
    const int i = static_cast<int>(p);
    const float f = p - static_cast<float>(i);
    // At a = +1, i is the last entry with f = 0; its upper neighbour is itself.
    const int upper = i < kLastEntry ? i + 1 : kLastEntry;
    lastOutput = static_cast<float>(((1.0 - static_cast<double>(f)) * static_cast<double>(zunFuzzTable[i]) +
                                     static_cast<double>(f) * static_cast<double>(zunFuzzTable[upper])) *
                                    kLevel);
    return lastOutput;
}

void zunFuzz::setKnob(int knob, float value) noexcept
{
    if (knob == kEngineKnob1) amount = value;
}

// Four samples per step (or, for a pair of channels, two): the drive and the table position in double
// pairs, the limits chosen per lane (no data-dependent branch), then the interpolation between the
// looked-up entries. The drive pair holds lanes 0 and 1 (and again 2 and 3). The level is 1, so its
// product is left out.
template <int lanes> [[gnu::always_inline]] inline __m128 zunFuzz::shape(__m128 x, __m128d drive) noexcept
{
    static_assert(lanes == 2 || lanes == 4);
    static_assert(kLevel == 1.0);
    const __m128d scale = _mm_set1_pd(kTableScale);
    const __m128d centre = _mm_set1_pd(kTableCentre);
    const __m128d one = _mm_set1_pd(1.0);
    const __m128 upperLimit = _mm_set1_ps(1.0f);
    const __m128 lowerLimit = _mm_set1_ps(-1.0f);
    const auto highHalf = [](__m128 v) { return _mm_movehl_ps(v, v); };
    // A double step on each half of float lanes, rounded back to floats (the high half only for four).
    const auto inDouble = [&](auto step, __m128 u, __m128 v, __m128 w)
    {
        const __m128 low = _mm_cvtpd_ps(step(_mm_cvtps_pd(u), _mm_cvtps_pd(v), _mm_cvtps_pd(w)));
        if constexpr (lanes == 2)
            return low;
        else
            return _mm_movelh_ps(low, _mm_cvtpd_ps(step(_mm_cvtps_pd(highHalf(u)), _mm_cvtps_pd(highHalf(v)),
                                                        _mm_cvtps_pd(highHalf(w)))));
    };

    __m128 a = inDouble([&](__m128d xd, __m128d, __m128d) { return _mm_mul_pd(drive, xd); }, x, x, x);
    // Above +1, below -1, not a number (which would index far outside the table): max(-1, a) passes a
    // not-a-number on (its second operand), and so does min(1, ...); the mask of ordered lanes then
    // clears it. Three short steps on the sample's chain where two choices by mask took five.
    a = _mm_and_ps(_mm_min_ps(upperLimit, _mm_max_ps(lowerLimit, a)), _mm_cmpord_ps(a, a));
    const __m128 p = inDouble(
        [&](__m128d ad, __m128d, __m128d) { return _mm_add_pd(_mm_mul_pd(ad, scale), centre); }, a, a, a);
    const __m128i index = _mm_cvttps_epi32(p);
    const __m128 f = _mm_sub_ps(p, _mm_cvtepi32_ps(index));
    alignas(16) int32_t entry[4];
    if constexpr (lanes == 2)
    {
        // A pair (1-frame blocks, nothing else to overlap with) takes its two entries straight from the
        // register rather than through memory, where a scalar load waits for the vector store.
        entry[0] = _mm_cvtsi128_si32(index);
        entry[1] = _mm_cvtsi128_si32(_mm_shuffle_epi32(index, _MM_SHUFFLE(1, 1, 1, 1)));
    }
    else
        _mm_store_si128(reinterpret_cast<__m128i*>(entry), index);
    // Gathered into registers: one vector load from four scalar stores could not be forwarded and would
    // wait for the stores, a delay that a pair of channels at 1-frame blocks has nothing to overlap with.
    const auto upper = [](int32_t e) { return e < kLastEntry ? e + 1 : kLastEntry; };
    const auto gather = [&](auto at)
    {
        if constexpr (lanes == 2)
            return _mm_setr_ps(zunFuzzTable[at(entry[0])], zunFuzzTable[at(entry[1])], 0.0f, 0.0f);
        else
            return _mm_setr_ps(zunFuzzTable[at(entry[0])], zunFuzzTable[at(entry[1])],
                               zunFuzzTable[at(entry[2])], zunFuzzTable[at(entry[3])]);
    };
    const __m128 below = gather([](int32_t e) { return e; });
    const __m128 above = gather(upper);
    return inDouble([&](__m128d fd, __m128d t0, __m128d t1)
                    { return _mm_add_pd(_mm_mul_pd(_mm_sub_pd(one, fd), t0), _mm_mul_pd(fd, t1)); },
                    f, below, above);
}

double zunFuzz::drive() const noexcept
{
    return 1.0 + static_cast<double>(amount) * kDriveRange;
}

void zunFuzz::processBlock(float* samples, int count) noexcept
{
    if (count <= 0) return;
    const __m128d driveLanes = _mm_set1_pd(drive());
    kqsp_forEachFour(samples, count, [&](__m128 x) { return shape<4>(x, driveLanes); });
    lastOutput = samples[count - 1];
}

__m128 zunFuzz::processPair(zunDistortEngine& right, __m128 samples) noexcept
{
    if (!isA<zunFuzz>(right)) return processApart(right, samples);
    auto& other = static_cast<zunFuzz&>(right);
    const __m128 y = shape<2>(samples, _mm_setr_pd(drive(), other.drive()));
    lastOutput = leftLane(y);
    other.lastOutput = rightLane(y);
    return y;
}
