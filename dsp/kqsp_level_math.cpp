#include "dsp/kqsp_level_math.h"

#include <bit>

namespace kqsp_level_detail
{
namespace
{
using kqsp_constant_lanes::both;
using kqsp_constant_lanes::Words;

constexpr Words all(uint32_t x)
{
    const int32_t word = std::bit_cast<int32_t>(x);
    return {{word, word, word, word}};
}
// The doubt test's window, moved so that the signed comparisons see it whole.
constexpr int32_t kDoubtOffset = static_cast<int32_t>(kDoubtUlps) - static_cast<int32_t>(kHalfway);
} // namespace

constinit const LevelConstants kLevelConstants = {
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
} // namespace kqsp_level_detail
