#include "dsp/kqsp_sine.h"

#include <bit>
#include <limits>

namespace kqsp_sine_detail
{
namespace
{
using kqsp_constant_lanes::both;

constexpr double kAllOnes = std::bit_cast<double>(~uint64_t{0});

/// The row for lane 0 (odd0) and lane 1 (odd1) taking the cosine or the sine.
constexpr Row makeRow(bool odd0, bool odd1)
{
    const double sine[6] = {kS1, kS2, kS3, kS4, kS5, kS6};
    const double cosine[6] = {kC0, kC1, kC2, kC3, kC4, kC5};
    Row row{};
    for (int j = 0; j < 6; ++j)
        row.coefficient[j] = {{odd0 ? cosine[j] : sine[j], odd1 ? cosine[j] : sine[j]}};
    row.keepR = {{odd0 ? 0.0 : kAllOnes, odd1 ? 0.0 : kAllOnes}};
    row.one = {{odd0 ? 1.0 : 0.0, odd1 ? 1.0 : 0.0}};
    return row;
}

constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
constexpr int32_t kLowBits = (1 << 29) - 1;
// Wrapping arithmetic of the vector lanes, done here in unsigned to stay defined.
constexpr int32_t kWindowOffset =
    static_cast<int32_t>(static_cast<uint32_t>(kLowest) - static_cast<uint32_t>(kHalfway - kDoubtUlps));
constexpr int32_t kWindowEnd = kLowest + 2 * kDoubtUlps + 1;
} // namespace

// The high words hold no rounding bits: their end lies at the bottom, so they never count.
constinit const Constants kConstants = {
    {makeRow(false, false), makeRow(true, false), makeRow(false, true), makeRow(true, true)},
    both(kTwoOverPi),
    both(kRoundMagic),
    both(kHalfPi1),
    both(kHalfPi2),
    both(kHalfPi3),
    both(-0.0),
    both(kLargestMultiple),
    both(kReductionDoubtPerMultiple),
    {{kLowBits, 0, kLowBits, 0}},
    {{kWindowOffset, 0, kWindowOffset, 0}},
    {{kWindowEnd, kLowest, kWindowEnd, kLowest}},
};
} // namespace kqsp_sine_detail

kqsp_simd::f64x2 kqsp_sinPairFromLibrary(kqsp_simd::f64x2 y, kqsp_simd::f64x2 x, kqsp_simd::f64x2 factor,
                                         int doubtful) noexcept
{
    alignas(16) double lanes[2];
    kqsp_simd::store2(lanes, y);
    alignas(16) double t[2];
    kqsp_simd::store2(t, kqsp_simd::mul(x, factor));
    if (doubtful & 1) lanes[0] = std::sin(t[0]);
    if (doubtful & 4) lanes[1] = std::sin(t[1]);
    return kqsp_simd::load2(lanes);
}
