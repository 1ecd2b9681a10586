#pragma once
// The level and the power of kqsp_level_math.h for four samples at a time: the table rows one by one,
// everything else in vector lanes (four floats, or two doubles twice). Each lane performs the double
// arithmetic of levelDbNear and powerOfTenNear, the same formulas over two lanes, and a group in which any
// lane needs the library (out of range, rounding in doubt) goes through the scalar forms: the floats are
// those of kqsp_levelDb and kqsp_powerOfTen, which are the library's, at about two thirds of their
// instructions. Pure; any thread.

#include "dsp/kqsp_level_math.h"

#include "dsp/kqsp_constant_lanes.h"

#include "dsp/simd/kqsp_simd.h"

#include <cstdint>

namespace kqsp_level_detail
{
constexpr int kGroup = 4;

using kqsp_constant_lanes::load;

inline kqsp_simd::f64x2 setDoubles(double a, double b) noexcept
{
    return kqsp_simd::make2(a, b);
}

/// powerOfTenOfRows' parts for two doubles: the 64ths as 64-bit lanes, the rows one by one.
struct TwoRows
{
    static kqsp_simd::i32x4 steps(kqsp_simd::f64x2 shifted) noexcept
    {
        return kqsp_simd::sub64(kqsp_simd::asInt(shifted),
                                kqsp_simd::asInt(load(kLevelConstants.roundMagic)));
    }
    /// |n| stays far below 2^31, so each lane's low word holds it whole.
    static kqsp_simd::i32x4 lowWords(kqsp_simd::i32x4 n) noexcept
    {
        return kqsp_simd::permute<0, 2, 0, 2>(n);
    }
    static void row(kqsp_simd::i32x4 n, kqsp_simd::f64x2& hi, kqsp_simd::f64x2& lo) noexcept
    {
        // Each lane's row as a byte offset (see rowAt).
        alignas(16) uint32_t rowOffset[kGroup];
        kqsp_simd::storeInt4(rowOffset,
                             kqsp_simd::bitAnd(kqsp_simd::shiftLeft<kPowerRowBytesShift>(lowWords(n)),
                                               load(kLevelConstants.powerRowBytesMask)));
        const kqsp_power_row& a = rowAt(kPowerRows, rowOffset[0]);
        const kqsp_power_row& b = rowAt(kPowerRows, rowOffset[1]);
        hi = setDoubles(a.hi, b.hi);
        lo = setDoubles(a.lo, b.lo);
    }
    static kqsp_simd::f64x2 scale(kqsp_simd::i32x4 n) noexcept
    {
        const kqsp_simd::i32x4 exponent = kqsp_simd::add(
            kqsp_simd::shiftRightArithmetic<kPowerRowBits>(lowWords(n)), load(kLevelConstants.exponentBias));
        return kqsp_simd::asDouble(kqsp_simd::shiftLeft64<kDoubleMantissaBits>(
            kqsp_simd::interleaveLow(exponent, kqsp_simd::zeroInt4())));
    }
};

/// Lanes whose double result lies within the doubt window of a float's halfway pattern, as movemask bits
/// of the four results a (lanes 0, 1) and b (lanes 2, 3).
inline int lanesInDoubt(kqsp_simd::f64x2 a, kqsp_simd::f64x2 b) noexcept
{
    // The low 29 bits of each double sit in its low 32-bit word; |low - halfway| <= doubt is
    // -1 < low - halfway + doubt < 2 doubt + 1, in signed words (every value lies well inside them).
    const LevelConstants& c = kLevelConstants;
    const kqsp_simd::i32x4 low =
        kqsp_simd::asInt(kqsp_simd::shuffle<0, 2, 0, 2>(kqsp_simd::asFloat(a), kqsp_simd::asFloat(b)));
    const kqsp_simd::i32x4 offset =
        kqsp_simd::add(kqsp_simd::bitAnd(low, load(c.lowBits)), load(c.doubtOffset));
    const kqsp_simd::i32x4 inDoubt = kqsp_simd::bitAnd(kqsp_simd::greater(offset, load(c.belowDoubt)),
                                                       kqsp_simd::less(offset, load(c.aboveDoubt)));
    return kqsp_simd::signMask(kqsp_simd::asFloat(inDoubt));
}

/// Four levels in double, lanes 0-1 and 2-3, for four positive normal floats.
inline void levelDbNearGroup(kqsp_simd::f32x4 envelopes, kqsp_simd::f64x2& level01,
                             kqsp_simd::f64x2& level23) noexcept
{
    const LevelConstants& c = kLevelConstants;
    const kqsp_simd::i32x4 bits = kqsp_simd::asInt(envelopes);
    const kqsp_simd::i32x4 fromOrigin = kqsp_simd::sub(bits, load(c.rowOrigin));
    const kqsp_simd::i32x4 k = kqsp_simd::shiftRightArithmetic<kMantissaBits>(fromOrigin);
    // Each lane's row as a byte offset (see kqsp_level_row).
    alignas(16) uint32_t rowOffset[kGroup];
    kqsp_simd::storeInt4(rowOffset,
                         kqsp_simd::bitAnd(kqsp_simd::shiftRight<kRowShift - kLevelRowBytesShift>(fromOrigin),
                                           load(c.rowBytesMask)));
    const kqsp_simd::f32x4 z =
        kqsp_simd::asFloat(kqsp_simd::sub(bits, kqsp_simd::bitAnd(fromOrigin, load(c.exponentMask))));

    const auto half =
        [](kqsp_simd::f64x2 zd, kqsp_simd::f64x2 dk, const kqsp_level_row& a, const kqsp_level_row& b)
    {
        return levelDbOfRow(zd, dk, setDoubles(a.inverse, b.inverse), setDoubles(a.logHi, b.logHi),
                            setDoubles(a.logLo, b.logLo));
    };
    level01 = half(kqsp_simd::lowToDouble(z), kqsp_simd::lowToDouble(k), rowAt(kLevelRows, rowOffset[0]),
                   rowAt(kLevelRows, rowOffset[1]));
    level23 = half(kqsp_simd::lowToDouble(kqsp_simd::highToLow(z, z)),
                   kqsp_simd::lowToDouble(kqsp_simd::permute<2, 3, 2, 3>(k)), rowAt(kLevelRows, rowOffset[2]),
                   rowAt(kLevelRows, rowOffset[3]));
}

/// Four powers in double, lanes 0-1 and 2-3, for four exponents with |q| <= kLargestPower.
inline void powerOfTenNearGroup(kqsp_simd::f32x4 q, kqsp_simd::f64x2& power01,
                                kqsp_simd::f64x2& power23) noexcept
{
    power01 = powerOfTenOfRows<TwoRows>(kqsp_simd::lowToDouble(q));
    power23 = powerOfTenOfRows<TwoRows>(kqsp_simd::lowToDouble(kqsp_simd::highToLow(q, q)));
}

inline kqsp_simd::f32x4 toFloats(kqsp_simd::f64x2 a, kqsp_simd::f64x2 b) noexcept
{
    return kqsp_simd::lowToHigh(kqsp_simd::toFloat(a), kqsp_simd::toFloat(b));
}

/// The scalar forms lane by lane, for a group that the vector form cannot take: out of the way, so that
/// the frame's loop around the vector form keeps its registers.
[[gnu::cold, gnu::noinline]] kqsp_simd::f32x4 levelDbOneByOne(kqsp_simd::f32x4 envelopes) noexcept;
[[gnu::cold, gnu::noinline]] kqsp_simd::f32x4 powerOfTenOneByOne(kqsp_simd::f32x4 q) noexcept;
} // namespace kqsp_level_detail

/// kqsp_levelDb of each lane.
[[gnu::always_inline]] inline kqsp_simd::f32x4 kqsp_levelDbFour(kqsp_simd::f32x4 envelopes) noexcept
{
    using namespace kqsp_level_detail;
    const LevelConstants& c = kLevelConstants;
    // Every lane a positive normal float: bits - smallest normal, unsigned, below infinity - smallest
    // normal (the unsigned comparison as a signed one with the top bits flipped).
    const kqsp_simd::i32x4 fromSmallest = kqsp_simd::bitXor(
        kqsp_simd::sub(kqsp_simd::asInt(envelopes), load(c.smallestNormal)), load(c.signFlip));
    if (kqsp_simd::signMask(kqsp_simd::asFloat(kqsp_simd::less(fromSmallest, load(c.normalLimit)))) == 0xf)
    {
        kqsp_simd::f64x2 a, b;
        levelDbNearGroup(envelopes, a, b);
        if (lanesInDoubt(a, b) == 0) return toFloats(a, b);
    }
    return levelDbOneByOne(envelopes);
}

/// kqsp_powerOfTen of each lane.
[[gnu::always_inline]] inline kqsp_simd::f32x4 kqsp_powerOfTenFour(kqsp_simd::f32x4 q) noexcept
{
    using namespace kqsp_level_detail;
    const LevelConstants& c = kLevelConstants;
    // |q| <= kLargestPower in every lane; a not-a-number fails the comparison.
    if (kqsp_simd::signMask(kqsp_simd::lessEqual(kqsp_simd::bitAnd(q, c.magnitudeMask), c.largestPower)) ==
        0xf)
    {
        kqsp_simd::f64x2 a, b;
        powerOfTenNearGroup(q, a, b);
        if (lanesInDoubt(a, b) == 0) return toFloats(a, b);
    }
    return powerOfTenOneByOne(q);
}
