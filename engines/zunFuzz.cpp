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
                                    static_cast<double>(level));
    return lastOutput;
}

void zunFuzz::setKnob(int knob, float value) noexcept
{
    if (knob == kEngineKnob1) amount = value;
}

// Four samples per step: the drive and the table position in double pairs, the limits chosen per lane
// (no data-dependent branch), then the interpolation between the looked-up entries. The drive and level
// pairs hold lanes 0 and 1 (and again 2 and 3).
[[gnu::always_inline]] inline __m128 zunFuzz::shape(__m128 x, __m128d drive, __m128d levelLanes) noexcept
{
    const __m128d scale = _mm_set1_pd(kTableScale);
    const __m128d centre = _mm_set1_pd(kTableCentre);
    const __m128d one = _mm_set1_pd(1.0);
    const __m128 upperLimit = _mm_set1_ps(1.0f);
    const __m128 lowerLimit = _mm_set1_ps(-1.0f);
    const auto select = [](__m128 mask, __m128 yes, __m128 no)
    { return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no)); };
    const auto toFloats = [](__m128d low, __m128d high)
    { return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)); };
    const auto lowHalf = [](__m128 v) { return _mm_cvtps_pd(v); };
    const auto highHalf = [](__m128 v) { return _mm_cvtps_pd(_mm_movehl_ps(v, v)); };

    __m128 a = toFloats(_mm_mul_pd(drive, lowHalf(x)), _mm_mul_pd(drive, highHalf(x)));
    // Above +1, below -1, not a number (which would index far outside the table).
    a = select(_mm_cmpgt_ps(a, upperLimit), upperLimit,
               select(_mm_cmplt_ps(a, lowerLimit), lowerLimit, _mm_and_ps(_mm_cmpord_ps(a, a), a)));
    const __m128 p = toFloats(_mm_add_pd(_mm_mul_pd(lowHalf(a), scale), centre),
                              _mm_add_pd(_mm_mul_pd(highHalf(a), scale), centre));
    const __m128i index = _mm_cvttps_epi32(p);
    const __m128 f = _mm_sub_ps(p, _mm_cvtepi32_ps(index));
    alignas(16) int32_t entry[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(entry), index);
    // Gathered into registers: one vector load from four scalar stores could not be forwarded and would
    // wait for the stores, a delay that a pair of channels at 1-frame blocks has nothing to overlap with.
    const auto upper = [](int32_t e) { return e < kLastEntry ? e + 1 : kLastEntry; };
    const __m128 below =
        _mm_setr_ps(zunFuzzTable[entry[0]], zunFuzzTable[entry[1]], zunFuzzTable[entry[2]], zunFuzzTable[entry[3]]);
    const __m128 above = _mm_setr_ps(zunFuzzTable[upper(entry[0])], zunFuzzTable[upper(entry[1])],
                                     zunFuzzTable[upper(entry[2])], zunFuzzTable[upper(entry[3])]);
    const auto curve = [&](__m128d fd, __m128d t0, __m128d t1)
    { return _mm_mul_pd(_mm_add_pd(_mm_mul_pd(_mm_sub_pd(one, fd), t0), _mm_mul_pd(fd, t1)), levelLanes); };
    return toFloats(curve(lowHalf(f), lowHalf(below), lowHalf(above)),
                    curve(highHalf(f), highHalf(below), highHalf(above)));
}

double zunFuzz::drive() const noexcept
{
    return 1.0 + static_cast<double>(amount) * kDriveRange;
}

void zunFuzz::processBlock(float* samples, int count) noexcept
{
    if (count <= 0) return;
    const __m128d driveLanes = _mm_set1_pd(drive());
    const __m128d levelLanes = _mm_set1_pd(static_cast<double>(level));
    kqsp_forEachFour(samples, count, [&](__m128 x) { return shape(x, driveLanes, levelLanes); });
    lastOutput = samples[count - 1];
}

void zunFuzz::processPair(zunDistortEngine& right, float& leftSample, float& rightSample) noexcept
{
    if (right.typeId() != kTypeId) return processApart(right, leftSample, rightSample);
    auto& other = static_cast<zunFuzz&>(right);
    const __m128 y = shape(pairSamples(leftSample, rightSample), _mm_setr_pd(drive(), other.drive()),
                           _mm_setr_pd(static_cast<double>(level), static_cast<double>(other.level)));
    leftSample = lastOutput = leftLane(y);
    rightSample = other.lastOutput = rightLane(y);
}
