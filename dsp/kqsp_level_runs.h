#pragma once
// The level and the power of kqsp_level_math.h for four samples at a time: the table rows one by one,
// everything else in vector lanes (four floats, or two doubles twice). Each lane performs exactly the
// double arithmetic of levelDbNear and powerOfTenNear in the same order, and a group in which any lane
// needs the library (out of range, rounding in doubt) goes through the scalar forms: the floats are those
// of kqsp_levelDb and kqsp_powerOfTen, which are the library's, at about two thirds of their
// instructions. Pure; any thread.

#include "dsp/kqsp_level_math.h"

#include "dsp/kqsp_constant_lanes.h"

#include "dsp/simd/kqsp_simd.h"

#include <cstdint>

namespace kqsp_level_detail
{
constexpr int kGroup = 4;

using kqsp_constant_lanes::load;
using kqsp_constant_lanes::Pair;
using kqsp_constant_lanes::Words;

/// The run forms' constants, each in every lane.
struct RunConstants
{
    Pair one, ln2Hi, ln2Lo, l2, l3, l4, l5, l6, l7, dbPerNeper;
    Pair log2Of10TimesRows, log2Of10TimesRowsHi, log2Of10TimesRowsLo, roundMagic, e1, e2, e3, e4, e5;
    Words rowOrigin, exponentMask, rowBytesMask, powerRowBytesMask, exponentBias;
    Words lowBits, doubtOffset, belowDoubt, aboveDoubt, signFlip, smallestNormal, normalLimit;
    kqsp_simd::f32x4 magnitudeMask, largestPower;
};
// Out of the compiler's sight, in kqsp_level_runs.cpp (see kqsp_constant_lanes.h).
extern const RunConstants kRunConstants;

inline kqsp_simd::f64x2 setDoubles(double a, double b) noexcept
{
    return kqsp_simd::make2(a, b);
}

/// Lanes whose double result lies within the doubt window of a float's halfway pattern, as movemask bits
/// of the four results a (lanes 0, 1) and b (lanes 2, 3).
inline int lanesInDoubt(kqsp_simd::f64x2 a, kqsp_simd::f64x2 b) noexcept
{
    // The low 29 bits of each double sit in its low 32-bit word; |low - halfway| <= doubt is
    // -1 < low - halfway + doubt < 2 doubt + 1, in signed words (every value lies well inside them).
    const RunConstants& c = kRunConstants;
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
    const RunConstants& c = kRunConstants;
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
        const RunConstants& c = kRunConstants;
        const kqsp_simd::f64x2 r =
            kqsp_simd::sub(kqsp_simd::mul(zd, setDoubles(a.inverse, b.inverse)), load(c.one));
        const kqsp_simd::f64x2 w =
            kqsp_simd::add(kqsp_simd::mul(dk, load(c.ln2Hi)), setDoubles(a.logHi, b.logHi));
        const kqsp_simd::f64x2 hi = kqsp_simd::add(w, r);
        const kqsp_simd::f64x2 lo = kqsp_simd::add(kqsp_simd::sub(w, hi), r);
        const kqsp_simd::f64x2 r2 = kqsp_simd::mul(r, r);
        const kqsp_simd::f64x2 r4 = kqsp_simd::mul(r2, r2);
        const auto term = [&r](const Pair& c0, const Pair& c1)
        { return kqsp_simd::add(load(c0), kqsp_simd::mul(r, load(c1))); };
        const kqsp_simd::f64x2 tail = kqsp_simd::add(
            kqsp_simd::mul(r2, term(c.l2, c.l3)),
            kqsp_simd::mul(r4, kqsp_simd::add(term(c.l4, c.l5), kqsp_simd::mul(r2, term(c.l6, c.l7)))));
        const kqsp_simd::f64x2 small = kqsp_simd::add(
            lo, kqsp_simd::add(kqsp_simd::mul(dk, load(c.ln2Lo)), setDoubles(a.logLo, b.logLo)));
        return kqsp_simd::add(kqsp_simd::mul(hi, load(c.dbPerNeper)),
                              kqsp_simd::mul(kqsp_simd::add(tail, small), load(c.dbPerNeper)));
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
    const auto half = [](kqsp_simd::f64x2 x)
    {
        const RunConstants& c = kRunConstants;
        const kqsp_simd::f64x2 magic = load(c.roundMagic);
        const kqsp_simd::f64x2 shifted = kqsp_simd::add(kqsp_simd::mul(x, load(c.log2Of10TimesRows)), magic);
        const kqsp_simd::i32x4 n = kqsp_simd::sub64(kqsp_simd::asInt(shifted), kqsp_simd::asInt(magic));
        const kqsp_simd::f64x2 nd = kqsp_simd::sub(shifted, magic);
        const kqsp_simd::f64x2 u =
            kqsp_simd::add(kqsp_simd::sub(kqsp_simd::mul(x, load(c.log2Of10TimesRowsHi)), nd),
                           kqsp_simd::mul(x, load(c.log2Of10TimesRowsLo)));
        const kqsp_simd::f64x2 u2 = kqsp_simd::mul(u, u);
        const kqsp_simd::f64x2 u4 = kqsp_simd::mul(u2, u2);
        const auto term = [&u](const Pair& c0, const Pair& c1)
        { return kqsp_simd::add(load(c0), kqsp_simd::mul(u, load(c1))); };
        const kqsp_simd::f64x2 p = kqsp_simd::add(
            kqsp_simd::add(kqsp_simd::mul(u, load(c.e1)), kqsp_simd::mul(u2, term(c.e2, c.e3))),
            kqsp_simd::mul(u4, term(c.e4, c.e5)));
        // |n| stays far below 2^31, so each lane's low word holds it whole.
        const kqsp_simd::i32x4 n32 = kqsp_simd::permute<0, 2, 0, 2>(n);
        alignas(16) uint32_t rowOffset[kGroup];
        kqsp_simd::storeInt4(rowOffset, kqsp_simd::bitAnd(kqsp_simd::shiftLeft<kPowerRowBytesShift>(n32),
                                                          load(c.powerRowBytesMask)));
        const kqsp_power_row& a = rowAt(kPowerRows, rowOffset[0]);
        const kqsp_power_row& b = rowAt(kPowerRows, rowOffset[1]);
        const kqsp_simd::f64x2 rowHi = setDoubles(a.hi, b.hi);
        const kqsp_simd::f64x2 mantissa =
            kqsp_simd::add(rowHi, kqsp_simd::add(setDoubles(a.lo, b.lo), kqsp_simd::mul(rowHi, p)));
        const kqsp_simd::i32x4 exponent =
            kqsp_simd::add(kqsp_simd::shiftRightArithmetic<kPowerRowBits>(n32), load(c.exponentBias));
        const kqsp_simd::i32x4 scaleBits = kqsp_simd::shiftLeft64<kDoubleMantissaBits>(
            kqsp_simd::interleaveLow(exponent, kqsp_simd::zeroInt4()));
        return kqsp_simd::mul(mantissa, kqsp_simd::asDouble(scaleBits));
    };
    power01 = half(kqsp_simd::lowToDouble(q));
    power23 = half(kqsp_simd::lowToDouble(kqsp_simd::highToLow(q, q)));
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
    const RunConstants& c = kRunConstants;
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
    const RunConstants& c = kRunConstants;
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
