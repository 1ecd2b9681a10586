#include "dsp/kqsp_level_runs.h"

#include <bit>

namespace kqsp_level_detail
{
namespace
{
using kqsp_constant_lanes::both;

constexpr Words all(uint32_t x)
{
    const int32_t word = std::bit_cast<int32_t>(x);
    return {{word, word, word, word}};
}
// The doubt test's window, moved so that the signed comparisons see it whole.
constexpr int32_t kDoubtOffset = static_cast<int32_t>(kDoubtUlps) - static_cast<int32_t>(kHalfway);
} // namespace

constinit const RunConstants kRunConstants = {
    both(1.0),
    both(kLn2Hi),
    both(kLn2Lo),
    both(kL2),
    both(kL3),
    both(kL4),
    both(kL5),
    both(kL6),
    both(kL7),
    both(kDbPerNeper),
    both(kLog2Of10TimesRows),
    both(kLog2Of10TimesRowsHi),
    both(kLog2Of10TimesRowsLo),
    both(kRoundMagic),
    both(kE1),
    both(kE2),
    both(kE3),
    both(kE4),
    both(kE5),
    all(kRowOriginBits),
    all(kExponentMask),
    all((kLevelRowCount - 1) << kLevelRowBytesShift),
    all((kPowerRowCount - 1) << kPowerRowBytesShift),
    all(kDoubleExponentBias),
    all(static_cast<uint32_t>(kLowBits)),
    all(std::bit_cast<uint32_t>(kDoubtOffset)),
    all(std::bit_cast<uint32_t>(int32_t{-1})),
    all(2 * kDoubtUlps + 1),
    all(0x80000000u),
    all(kSmallestNormalBits),
    all((kInfinityBits - kSmallestNormalBits) ^ 0x80000000u),
    {std::bit_cast<float>(0x7fffffffu), std::bit_cast<float>(0x7fffffffu), std::bit_cast<float>(0x7fffffffu),
     std::bit_cast<float>(0x7fffffffu)},
    {static_cast<float>(kLargestPower), static_cast<float>(kLargestPower), static_cast<float>(kLargestPower),
     static_cast<float>(kLargestPower)},
};

namespace
{
template <typename Scalar> kqsp_simd::f32x4 oneByOne(kqsp_simd::f32x4 x, Scalar scalar) noexcept
{
    alignas(16) float lanes[kGroup];
    kqsp_simd::store4(lanes, x);
    for (float& lane : lanes)
        lane = scalar(lane);
    return kqsp_simd::load4(lanes);
}
} // namespace

kqsp_simd::f32x4 levelDbOneByOne(kqsp_simd::f32x4 envelopes) noexcept
{
    return oneByOne(envelopes, [](float e) { return kqsp_levelDb(e); });
}

kqsp_simd::f32x4 powerOfTenOneByOne(kqsp_simd::f32x4 q) noexcept
{
    return oneByOne(q, [](float x) { return kqsp_powerOfTen(x); });
}
} // namespace kqsp_level_detail
