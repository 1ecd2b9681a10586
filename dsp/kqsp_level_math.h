#pragma once
// The compressor's two per-sample functions, each giving exactly the float that the library functions
// give once rounded: the level 20 log10(e) in dB of a linear envelope, and the power 10^q. A table row
// and a short polynomial, without a division or a data-dependent branch, reach a few double ulps; only
// where that leaves the rounding to float in doubt (about two values in a million), or the argument is
// outside their range, the library decides. Pure; any thread.

#include <bit>
#include <cmath>
#include <cstdint>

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

/// 20 log10(e) in double, within 4 ulps, for a positive normal float e.
[[gnu::always_inline]] inline double levelDbNear(float envelope) noexcept
{
    const uint32_t bits = std::bit_cast<uint32_t>(envelope);
    const uint32_t fromOrigin = bits - kRowOriginBits;
    const int k = static_cast<int32_t>(fromOrigin) >> kMantissaBits;
    const kqsp_level_row& row = kLevelRows[(fromOrigin >> kRowShift) & (kLevelRowCount - 1)];
    const double z = std::bit_cast<float>(bits - (fromOrigin & kExponentMask));
    const double r = z * row.inverse - 1.0;
    const double dk = k;
    const double w = dk * kLn2Hi + row.logHi;
    const double hi = w + r;
    const double lo = (w - hi) + r;
    const double r2 = r * r;
    const double r4 = r2 * r2;
    const double tail = r2 * (kL2 + r * kL3) + r4 * ((kL4 + r * kL5) + r2 * (kL6 + r * kL7));
    const double small = lo + (dk * kLn2Lo + row.logLo);
    // Both parts scaled apart: the head's product does not wait for the polynomial.
    return hi * kDbPerNeper + (tail + small) * kDbPerNeper;
}

/// 10^q in double, within 1 ulp, for |q| <= kLargestPower.
[[gnu::always_inline]] inline double powerOfTenNear(float q) noexcept
{
    const double x = q;
    const double shifted = x * kLog2Of10TimesRows + kRoundMagic;
    const uint64_t n = std::bit_cast<uint64_t>(shifted) - std::bit_cast<uint64_t>(kRoundMagic);
    const double nd = shifted - kRoundMagic;
    const double u = (x * kLog2Of10TimesRowsHi - nd) + x * kLog2Of10TimesRowsLo; // 64 r
    const double u2 = u * u;
    const double u4 = u2 * u2;
    const double p = (u * kE1 + u2 * (kE2 + u * kE3)) + u4 * (kE4 + u * kE5);
    const kqsp_power_row& row = kPowerRows[n & (kPowerRowCount - 1)];
    const double mantissa = row.hi + (row.lo + row.hi * p);
    // 2^(n >> 6) (an arithmetic shift: n may be negative) formed beside the polynomial; the product is
    // exact.
    const int64_t exponent = (static_cast<int64_t>(n) >> kPowerRowBits) + kDoubleExponentBias;
    return mantissa * std::bit_cast<double>(static_cast<uint64_t>(exponent) << kDoubleMantissaBits);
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
