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

const zunFuzz::StepConstants zunFuzz::kStepConstants = []
{
    StepConstants constants{_mm_set1_pd(kDriveRange),
                            _mm_set1_pd(1.0),
                            _mm_set1_pd(kTableScale),
                            _mm_set1_pd(kTableCentre),
                            _mm_set1_ps(1.0f),
                            _mm_set1_ps(-1.0f),
                            {}};
    for (int i = 0; i <= kFuzzTableSize; ++i)
        constants.curve[i] = static_cast<double>(zunFuzzTable[i < kLastEntry ? i : kLastEntry]);
    return constants;
}();

// The table position of four samples (or, for a pair of channels, two): the drive and the position in
// double pairs, the limits chosen per lane (no data-dependent branch). The drive pair holds lanes 0 and 1
// (and again 2 and 3 for four).
template <int lanes> [[gnu::always_inline]] inline __m128 zunFuzz::position(__m128 x, __m128d drive) noexcept
{
    static_assert(lanes == 2 || lanes == 4);
    const StepConstants& k = kStepConstants;
    const auto highHalf = [](__m128 v) { return _mm_movehl_ps(v, v); };
    // A double step on each half of float lanes, rounded back to floats (the high half only for four).
    const auto inDouble = [&](auto step, __m128 u)
    {
        const __m128 low = _mm_cvtpd_ps(step(_mm_cvtps_pd(u)));
        if constexpr (lanes == 2)
            return low;
        else
            return _mm_movelh_ps(low, _mm_cvtpd_ps(step(_mm_cvtps_pd(highHalf(u)))));
    };
    __m128 a = inDouble([&](__m128d xd) { return _mm_mul_pd(drive, xd); }, x);
    // Above +1, below -1, not a number (which would index far outside the table): max(-1, a) passes a
    // not-a-number on (its second operand), and so does min(1, ...); the mask of ordered lanes then
    // clears it. Three short steps on the sample's chain where two choices by mask took five.
    a = _mm_and_ps(_mm_min_ps(k.upperLimit, _mm_max_ps(k.lowerLimit, a)), _mm_cmpord_ps(a, a));
    return inDouble([&](__m128d ad) { return _mm_add_pd(_mm_mul_pd(ad, k.scale), k.centre); }, a);
}

// Four samples per step: the interpolation between the looked-up neighbours in double, read from the
// curve in double (two loads per pair of lanes and neighbour, no conversion, no limit on the upper
// index). The level is 1, so its product is left out.
[[gnu::always_inline]] inline __m128 zunFuzz::shape(__m128 x, __m128d drive) noexcept
{
    static_assert(kLevel == 1.0);
    const StepConstants& k = kStepConstants;
    const __m128 p = position<4>(x, drive);
    const __m128i index = _mm_cvttps_epi32(p);
    const __m128 f = _mm_sub_ps(p, _mm_cvtepi32_ps(index));
    alignas(16) std::uint32_t entry[4]; // 1 … 511
    _mm_store_si128(reinterpret_cast<__m128i*>(entry), index);
    const auto interpolate = [&](__m128 fs, std::uint32_t first, std::uint32_t second)
    {
        const __m128d below = _mm_loadh_pd(_mm_load_sd(k.curve + first), k.curve + second);
        const __m128d above = _mm_loadh_pd(_mm_load_sd(k.curve + first + 1), k.curve + second + 1);
        const __m128d fd = _mm_cvtps_pd(fs);
        return _mm_cvtpd_ps(_mm_add_pd(_mm_mul_pd(_mm_sub_pd(k.one, fd), below), _mm_mul_pd(fd, above)));
    };
    return _mm_movelh_ps(interpolate(f, entry[0], entry[1]),
                         interpolate(_mm_movehl_ps(f, f), entry[2], entry[3]));
}

// A pair of channels (1-frame blocks, nothing else to overlap with): its two entries come straight
// from the register rather than through memory, where a scalar load waits for the vector store, and
// they index the curve in double, two loads per neighbour and no conversion, without a limit on the
// upper index (the curve's entry 512). The indices are 1 … 511 (0 … 512 would do), so they are taken
// as unsigned, which needs no sign extension.
[[gnu::always_inline]] inline __m128 zunFuzz::shapePair(__m128 x, __m128d drive) noexcept
{
    static_assert(kLevel == 1.0);
    const StepConstants& k = kStepConstants;
    const __m128 p = position<2>(x, drive);
    const __m128i index = _mm_cvttps_epi32(p);
    const __m128 f = _mm_sub_ps(p, _mm_cvtepi32_ps(index));
    const double* left = k.curve + static_cast<std::uint32_t>(_mm_cvtsi128_si32(index));
    const double* right = k.curve + static_cast<std::uint32_t>(
                                        _mm_cvtsi128_si32(_mm_shuffle_epi32(index, _MM_SHUFFLE(1, 1, 1, 1))));
    const __m128d below = _mm_loadh_pd(_mm_load_sd(left), right);
    const __m128d above = _mm_loadh_pd(_mm_load_sd(left + 1), right + 1);
    const __m128d fd = _mm_cvtps_pd(f);
    return _mm_cvtpd_ps(_mm_add_pd(_mm_mul_pd(_mm_sub_pd(k.one, fd), below), _mm_mul_pd(fd, above)));
}

double zunFuzz::drive() const noexcept
{
    return 1.0 + static_cast<double>(amount) * kDriveRange;
}

void zunFuzz::processBlock(float* samples, int count) noexcept
{
    if (count <= 0) return;
    const __m128d driveLanes = _mm_set1_pd(drive());
    kqsp_forEachFour(samples, count, [&](__m128 x) { return shape(x, driveLanes); });
    lastOutput = samples[count - 1];
}

__m128 zunFuzz::processPair(zunDistortEngine& right, __m128 samples) noexcept
{
    if (!isA<zunFuzz>(right)) return processApart(right, samples);
    auto& other = static_cast<zunFuzz&>(right);
    // Both drives 1 + amount × 10π in one double step, each lane as drive() forms it.
    const __m128d driveLanes =
        _mm_add_pd(kStepConstants.one,
                   _mm_mul_pd(_mm_cvtps_pd(pairLanes(amount, other.amount)), kStepConstants.driveRange));
    const __m128 y = shapePair(samples, driveLanes);
    lastOutput = leftLane(y);
    other.lastOutput = rightLane(y);
    return y;
}
