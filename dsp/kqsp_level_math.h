#pragma once
// The compressor's two per-sample functions, each giving exactly the float that the library functions
// give once rounded: the level 20 log10(e) in dB of a linear envelope, and the power 10^q. A table row
// and a short polynomial, without a division or a data-dependent branch, reach a few double ulps; only
// where that leaves the rounding to float in doubt (about two values in a million), or the argument is
// outside their range, the library decides. Pure; any thread.

#include "dsp/kqsp_constant_lanes.h"

#include "dsp/simd/kqsp_simd.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace kqsp_level_detail
{
// A double rounds to a float by its low 29 mantissa bits; within this many double ulps of the halfway
// pattern our error plus the library's (a few ulps together, see below) could tip the rounding.
constexpr uint64_t kLowBits = (uint64_t{1} << 29) - 1;
constexpr uint64_t kHalfway = uint64_t{1} << 28;
constexpr uint64_t kDoubtUlps = 512;

[[gnu::always_inline]] inline bool roundingInDoubt(double y) noexcept
{
    const uint64_t low = std::bit_cast<uint64_t>(y) & kLowBits;
    return low + kDoubtUlps - kHalfway <= 2 * kDoubtUlps; // unsigned: |low - halfway| <= doubt
}

// ---- Level: e = 2^k z with z in [0.6875, 1.375), z = c (1 + r), ln e = k ln 2 + ln c + log1p(r).
// The row comes from the float bits of e minus those of 0.6875: bits 23 up are k, bits 16..22 the row
// (rows of 2^-8 below 1, of 2^-7 above). 1/c has 29 significant bits, so z (24 bits) times it is exact
// and r = z (1/c) - 1 too (Sterbenz, the product lies within 2^-7 of 1). The two rows beside 1 have
// c = 1: there r = z - 1 and ln e = log1p(r) keeps its relative accuracy for levels near 0 dB.
// A row is 32 bytes, so that the four-sample form takes a row's byte offset straight from the envelope's
// bits by a shift and a mask, and the load takes it as it is: with 24-byte rows every row's address took
// three more instructions, eight times per group. The scalar form keeps the index.
struct alignas(32) kqsp_level_row
{
    double inverse; // 1/c
    double logHi;   // ln c rounded to a multiple of 2^-45
    double logLo;   // ln c - logHi
};
constexpr int kLevelRowCount = 128;
extern const kqsp_level_row kLevelRows[kLevelRowCount];
constexpr int kLevelRowBytesShift = 5;
static_assert(sizeof(kqsp_level_row) == 1 << kLevelRowBytesShift);
constexpr uint32_t kRowOriginBits = 0x3f300000u; // the float 0.6875
constexpr int kMantissaBits = 23;
constexpr int kRowShift = 16;
constexpr uint32_t kExponentMask = 0xff800000u;
constexpr uint32_t kSmallestNormalBits = 0x00800000u;
constexpr uint32_t kInfinityBits = 0x7f800000u;

// ln 2 = kLn2Hi + kLn2Lo, the head a multiple of 2^-45 like every logHi: k kLn2Hi + logHi is then a
// multiple of 2^-45 below 2^7 in magnitude, so it is exact.
constexpr double kLn2Hi = 0x1.62e42fefa3a00p-1;
constexpr double kLn2Lo = -0x1.0ca86c3898d00p-49;
constexpr double kDbPerNeper = 8.685889638065037; // 20 / ln 10

// log1p(r) - r by its Taylor terms up to r^7: on |r| <= 2^-7 the first term left out, r^8 / 8, is
// within 2^-52 of the result relative (2 ulps; about 2^-67 absolute off the two rows beside 1).
constexpr double kL2 = -0.5, kL3 = 0.3333333333333333, kL4 = -0.25, kL5 = 0.2, kL6 = -0.16666666666666666,
                 kL7 = 0.14285714285714285;

// Error of the level against 20 log10(e): w = k ln 2 + logHi is exact and hi + lo = w + r exactly
// (|w| >= |r| wherever w is not 0); the polynomial's rounding and the low parts stay below 2^-64
// relative to the result, the Taylor tail below 2 ulps, the factor 20 / ln 10 and the head's product one
// more, the last addition 0.5 ulp: at most 4 double ulps (2.8 seen). The library's log10 (within 2 ulps)
// times 20 is within 2.5 (1.9 seen): the two differ by under 7 ulps, far inside the doubt window.

// ---- Power: 10^q = 2^t, t = q log2 10 = n / 64 + r with |r| <= 1/128, 2^t = 2^(n >> 6) 2^(j / 64) 2^r,
// j = n & 63, all in units of 1/64: u = 64 r. 64 log2 10 = hi + lo with a 29-bit head: q (a float, 24
// bits) times it is exact, and so is its difference with n (within 2^-55 when n was rounded from a
// 64 t within 2^-39 of a half step).
struct kqsp_power_row
{
    double hi; // 2^(j / 64) rounded
    double lo; // 2^(j / 64) - hi
};
constexpr int kPowerRowBits = 6;
constexpr int kPowerRowCount = 1 << kPowerRowBits;
extern const kqsp_power_row kPowerRows[kPowerRowCount];
constexpr int kPowerRowBytesShift = 4;
static_assert(sizeof(kqsp_power_row) == 1 << kPowerRowBytesShift);

/// The row at a byte offset (a row index shifted by the row's size), for a caller that forms the offset
/// in a vector lane: an unsigned 32-bit offset needs no widening or scaling in the address.
template <typename Row>
[[gnu::always_inline]] inline const Row& rowAt(const Row* rows, uint32_t byteOffset) noexcept
{
    return *reinterpret_cast<const Row*>(reinterpret_cast<const char*>(rows) + byteOffset);
}
constexpr double kLog2Of10TimesRows = 0x1.a934f0979a371p+7; // 64 log2 10
constexpr double kLog2Of10TimesRowsHi = 0x1.a934f09000000p+7;
constexpr double kLog2Of10TimesRowsLo = 0x1.e68dc57f24960p-23;
constexpr double kRoundMagic = 6755399441055744.0; // 1.5 * 2^52: adding it rounds to an integer
constexpr int kDoubleMantissaBits = 52;
constexpr int64_t kDoubleExponentBias = 1023;
// Beyond |q| = 37 the float result could leave the normal range (10^-37.9 is the smallest normal float).
constexpr double kLargestPower = 37.0;

// 2^(u / 64) - 1 by its Taylor terms up to u^5 (coefficients (ln2 / 64)^k / k!): on |u| <= 1/2 the
// first term left out is below 2^-54.6, 0.32 ulp of a result in [0.9946, 2).
constexpr double kE1 = 0.010830424696249145, kE2 = 5.86490495505617e-05, kE3 = 2.1173137155464776e-07,
                 kE4 = 5.732851688640402e-10, kE5 = 1.2417843701716925e-12;

// Error of the power against 10^q: r within 2^-59.5 (0.01 ulp after 2^r), the tail 0.32 ulp, the
// table's two parts below 2^-105, the product hi p and the two last additions 0.6 ulp, the scaling by
// 2^(n >> 6) exact: under 1 ulp (0.82 seen). The library's pow is within 1 ulp: the two differ by under
// 2 ulps.

/// The constants of the level and the power, each in every lane: the scalar forms read lane 0 of the
/// doubles, the four-lane forms (kqsp_level_runs.h) the pairs, and the words and floats for their integer
/// steps and range tests.
struct LevelConstants
{
    kqsp_constant_lanes::Pair one, ln2Hi, ln2Lo, l2, l3, l4, l5, l6, l7, dbPerNeper;
    kqsp_constant_lanes::Pair log2Of10TimesRows, log2Of10TimesRowsHi, log2Of10TimesRowsLo, roundMagic, e1, e2,
        e3, e4, e5;
    kqsp_constant_lanes::Words rowOrigin, exponentMask, rowBytesMask, powerRowBytesMask, exponentBias;
    kqsp_constant_lanes::Words lowBits, doubtOffset, belowDoubt, aboveDoubt, signFlip, smallestNormal,
        normalLimit;
    kqsp_simd::f32x4 magnitudeMask, largestPower;
};

using kqsp_constant_lanes::both;
constexpr kqsp_constant_lanes::Words all(uint32_t x)
{
    const int32_t word = std::bit_cast<int32_t>(x);
    return {{word, word, word, word}};
}
// The doubt test's window, moved so that the signed comparisons see it whole.
constexpr int32_t kDoubtOffset = static_cast<int32_t>(kDoubtUlps) - static_cast<int32_t>(kHalfway);

/// The values, in sight of the compiler: the scalar forms read them as constants of their own.
inline constexpr LevelConstants kLevelConstantValues = {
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
/// The same values out of the compiler's sight, in kqsp_level_math.cpp, for the four-lane forms (see
/// kqsp_constant_lanes.h).
extern const LevelConstants kLevelConstants;

/// The table that D's form reads.
template <typename D> [[gnu::always_inline]] inline const LevelConstants& constantsFor() noexcept
{
    if constexpr (std::is_same_v<D, double>)
        return kLevelConstantValues;
    else
        return kLevelConstants;
}

/// A constant as a value of D: lane 0 for a double, both lanes for kqsp_simd::f64x2.
template <typename D> [[gnu::always_inline]] inline D lanes(const kqsp_constant_lanes::Pair& pair) noexcept
{
    if constexpr (std::is_same_v<D, double>)
        return pair.lane[0];
    else
        return kqsp_constant_lanes::load(pair);
}

/// 20 log10(e) for e = 2^k z from z's row: z and k as doubles, the row's 1/c and ln c = logHi + logLo,
/// for D = double (one level) or kqsp_simd::f64x2 (two, each from its own row).
template <typename D>
[[gnu::always_inline]] inline D levelDbOfRow(D z, D dk, D inverse, D logHi, D logLo) noexcept
{
    using namespace kqsp_simd;
    const LevelConstants& c = constantsFor<D>();
    const D r = sub(mul(z, inverse), lanes<D>(c.one));
    const D w = add(mul(dk, lanes<D>(c.ln2Hi)), logHi);
    const D hi = add(w, r);
    const D lo = add(sub(w, hi), r);
    const D r2 = mul(r, r);
    const D r4 = mul(r2, r2);
    const auto term = [&r](const kqsp_constant_lanes::Pair& c0, const kqsp_constant_lanes::Pair& c1)
    { return add(lanes<D>(c0), mul(r, lanes<D>(c1))); };
    const D tail = add(mul(r2, term(c.l2, c.l3)), mul(r4, add(term(c.l4, c.l5), mul(r2, term(c.l6, c.l7)))));
    const D small = add(lo, add(mul(dk, lanes<D>(c.ln2Lo)), logLo));
    // Both parts scaled apart: the head's product does not wait for the polynomial.
    return add(mul(hi, lanes<D>(c.dbPerNeper)), mul(add(tail, small), lanes<D>(c.dbPerNeper)));
}

/// 10^x, within 1 ulp, for |x| <= kLargestPower, for D = double (Rows = OneRow) or kqsp_simd::f64x2
/// (Rows = kqsp_level_detail::TwoRows, in kqsp_level_runs.h). Rows gives the per-form parts: the 64ths
/// n of the rounded exponent from the shifted sum, the row of n & 63 and the scale 2^(n >> 6).
template <typename Rows, typename D> [[gnu::always_inline]] inline D powerOfTenOfRows(D x) noexcept
{
    using namespace kqsp_simd;
    const LevelConstants& c = constantsFor<D>();
    const D magic = lanes<D>(c.roundMagic);
    const D shifted = add(mul(x, lanes<D>(c.log2Of10TimesRows)), magic);
    const auto n = Rows::steps(shifted);
    const D nd = sub(shifted, magic);
    const D u =
        add(sub(mul(x, lanes<D>(c.log2Of10TimesRowsHi)), nd), mul(x, lanes<D>(c.log2Of10TimesRowsLo)));
    const D u2 = mul(u, u);
    const D u4 = mul(u2, u2);
    const auto term = [&u](const kqsp_constant_lanes::Pair& c0, const kqsp_constant_lanes::Pair& c1)
    { return add(lanes<D>(c0), mul(u, lanes<D>(c1))); };
    const D p = add(add(mul(u, lanes<D>(c.e1)), mul(u2, term(c.e2, c.e3))), mul(u4, term(c.e4, c.e5)));
    D rowHi, rowLo;
    Rows::row(n, rowHi, rowLo);
    const D mantissa = add(rowHi, add(rowLo, mul(rowHi, p)));
    // The scale formed beside the polynomial; the product is exact.
    return mul(mantissa, Rows::scale(n));
}

/// powerOfTenOfRows' parts for one double.
struct OneRow
{
    static uint64_t steps(double shifted) noexcept
    {
        return std::bit_cast<uint64_t>(shifted) - std::bit_cast<uint64_t>(kRoundMagic);
    }
    static void row(uint64_t n, double& hi, double& lo) noexcept
    {
        const kqsp_power_row& r = kPowerRows[n & (kPowerRowCount - 1)];
        hi = r.hi;
        lo = r.lo;
    }
    /// 2^(n >> 6), by an arithmetic shift: n may be negative.
    static double scale(uint64_t n) noexcept
    {
        const int64_t exponent = (static_cast<int64_t>(n) >> kPowerRowBits) + kDoubleExponentBias;
        return std::bit_cast<double>(static_cast<uint64_t>(exponent) << kDoubleMantissaBits);
    }
};

/// 20 log10(e) in double, within 4 ulps, for a positive normal float e.
[[gnu::always_inline]] inline double levelDbNear(float envelope) noexcept
{
    const uint32_t bits = std::bit_cast<uint32_t>(envelope);
    const uint32_t fromOrigin = bits - kRowOriginBits;
    const int k = static_cast<int32_t>(fromOrigin) >> kMantissaBits;
    const kqsp_level_row& row = kLevelRows[(fromOrigin >> kRowShift) & (kLevelRowCount - 1)];
    const double z = std::bit_cast<float>(bits - (fromOrigin & kExponentMask));
    return levelDbOfRow<double>(z, k, row.inverse, row.logHi, row.logLo);
}

/// 10^q in double, within 1 ulp, for |q| <= kLargestPower.
[[gnu::always_inline]] inline double powerOfTenNear(float q) noexcept
{
    return powerOfTenOfRows<OneRow>(static_cast<double>(q));
}
} // namespace kqsp_level_detail

/// static_cast<float>(20.0 * std::log10(static_cast<double>(envelope))) for any envelope.
[[gnu::always_inline]] inline float kqsp_levelDb(float envelope) noexcept
{
    using namespace kqsp_level_detail;
    const uint32_t bits = std::bit_cast<uint32_t>(envelope);
    // Zero, negative, denormal, infinite or not a number: the library's answer.
    if (bits - kSmallestNormalBits >= kInfinityBits - kSmallestNormalBits) [[unlikely]]
        return static_cast<float>(20.0 * std::log10(static_cast<double>(envelope)));
    const double level = levelDbNear(envelope);
    if (roundingInDoubt(level)) [[unlikely]]
        return static_cast<float>(20.0 * std::log10(static_cast<double>(envelope)));
    return static_cast<float>(level);
}

/// static_cast<float>(std::pow(10.0, static_cast<double>(q))) for any q.
[[gnu::always_inline]] inline float kqsp_powerOfTen(float q) noexcept
{
    using namespace kqsp_level_detail;
    const double x = q;
    if (!(std::fabs(x) <= kLargestPower)) [[unlikely]] // not-a-number fails every comparison
        return static_cast<float>(std::pow(10.0, x));
    const double y = powerOfTenNear(q);
    if (roundingInDoubt(y)) [[unlikely]]
        return static_cast<float>(std::pow(10.0, x));
    return static_cast<float>(y);
}
