#pragma once
// Sine of two doubles at once, each rounded to a float exactly as static_cast<float>(std::sin(t)) rounds
// it: the "Warp" engine's one sine per sample, two samples per step. A short polynomial gives the sine to
// within a few double ulps; only when that leaves the float rounding in doubt (about one argument in a
// million), or the argument is huge or not finite, the library sine decides. Written for latency as much
// as for throughput: in "Series" three of these follow one another within a sample. Pure; any thread.

#include "dsp/kqsp_constant_lanes.h"
#include <cmath>
#include <cstdint>

#include "dsp/simd/kqsp_simd.h"

namespace kqsp_sine_detail
{
// Reduction by the nearest multiple k of pi/2 in three parts (the first two with trailing zero bits, so k
// times them is exact for |k| < 2^19, and t - k c1 is exact as well): r = t - k pi/2.
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
constexpr double kRoundMagic = 6755399441055744.0; // 1.5 * 2^52: adding it rounds to an integer
constexpr double kLargestMultiple = 333772.0;      // 2^19 * 2/pi, so |t| stays below about 2^19
// The reduction's tail k c2 + k c3 is rounded once, an absolute error up to |k| 2^-87 in r, so the result
// is trusted only where |sin| >= |k| 2^-30: there that error is below 2^-57 relative.
constexpr double kReductionDoubtPerMultiple = 9.313225746154785e-10; // 2^-30

// sin on |r| <= pi/4, the classic minimax coefficients (error far below a double ulp): sin r = r + r z (S1
// + S2 z + ... + S6 z^5), z = r^2.
constexpr double kS1 = -1.66666666666666324348e-01, kS2 = 8.33333333332248946124e-03,
                 kS3 = -1.98412698298579493134e-04, kS4 = 2.75573137070700676789e-06,
                 kS5 = -2.50507602534068634195e-08, kS6 = 1.58969099521155010221e-10;
// cos on |r| <= pi/4 as cos r = 1 + z (C0 + C1 z + ... + C5 z^5): the classic minimax polynomial's last term
// (-1.13596475577881948265e-11 z^7) folded into the six below it by Chebyshev economisation over z in
// [0, (pi/4)^2], with the zero of T7 placed at z = 0. Relative error within 0.8 u (u = 2^-53) where the
// classic one has 0.03 u, for one step less on the chain: both polynomials end at z^5.
constexpr double kC0 = -4.99999999999994837463e-01, kC1 = 4.16666666665031978911e-02,
                 kC2 = -1.38888888717259321656e-03, kC3 = 2.48015790159487011022e-05,
                 kC4 = -2.75552962785858004655e-07, kC5 = 2.06335844324610681750e-09;

// A double rounds to a float by its low 29 mantissa bits; within this many double ulps of the halfway
// pattern the polynomial's error (under 6.5 ulps, see nearSine) plus the library's (under one) could tip the
// rounding.
constexpr int32_t kHalfway = 1 << 28;
constexpr int32_t kDoubtUlps = 512;

using kqsp_constant_lanes::load;
using kqsp_constant_lanes::Pair;
using kqsp_constant_lanes::Words;

// Both polynomials in one form, y = m + m z (D0 + D1 z + ... + D5 z^5) with z = r^2: the sine with m = r and
// D = S1 ... S6; the cosine with m = 1 and D = C0 ... C5. Each combination of the two lanes'
// quadrant parities has its row, so the quadrant is chosen by an address, long before z is ready, rather
// than between two results at the end.
struct Row
{
    Pair coefficient[6];
    Pair keepR; // all ones in a sine lane: m = r there
    Pair one;   // 1 in a cosine lane: m = 1 there
};
struct Constants
{
    Row rows[4]; // bit 0 of the index: lane 0's quadrant is odd; bit 1: lane 1's
    Pair twoOverPi, roundMagic, halfPi1, halfPi2, halfPi3, signBit, largestMultiple, reductionDoubt;
    Words lowBits;      // the 29 bits a float rounding drops, in each lane's low word
    Words windowOffset; // moves the doubt window to the bottom of the signed range
    Words windowEnd;
};
// Out of the compiler's sight, in kqsp_sine.cpp (see kqsp_constant_lanes.h).
extern const Constants kConstants;

/// sin(t) within a few double ulps where doubtfulLanes clears it, t = x factor formed here as the caller
/// would form it; k is the multiple of pi/2 taken off.
///
/// Written for a short dependency chain: the quadrant comes from x (factor 2/pi), a product beside t
/// rather than after it; the reduction's tail is one subtraction of (k c2 + k c3); the polynomial is
/// evaluated by Estrin's scheme, three multiplications deep instead of Horner's five multiply-adds.
///
/// Error, in units of u = 2^-53 relative to |y|: r carries at most 1.2 u (its last rounding, and the
/// tail's rounding where |y| >= |k| 2^-30; in the cosine quadrants an error in r moves y by at most
/// |sin r| < 0.71 times as much); the polynomials approximate within 0.8 u; the first term w a0 is formed
/// in five rounding steps at most, 5 u relative to it with |w a0| <= 0.44 |y|, so 2.2 u, the two smaller
/// terms add under 0.2 u; each of the three additions rounds a sum within 1.1 |y|, 1.7 u together. Under
/// 6.5 u in all, i.e. under 6.5 ulps of y, far inside the 512-ulp doubt window (the test holds the error
/// under 5 ulps on millions of arguments).
[[gnu::always_inline]] inline kqsp_simd::f64x2 nearSine(kqsp_simd::f64x2 x, kqsp_simd::f64x2 factor,
                                                        kqsp_simd::f64x2& k) noexcept
{
    const Constants& c = kConstants;
    const kqsp_simd::f64x2 t = kqsp_simd::mul(x, factor);
    // Near a half-integer the two products may round k to different sides of it; r then lies a few ulps
    // outside pi/4, where the polynomials are as accurate.
    const kqsp_simd::f64x2 shifted =
        kqsp_simd::add(kqsp_simd::mul(x, kqsp_simd::mul(factor, load(c.twoOverPi))), load(c.roundMagic));
    k = kqsp_simd::sub(shifted, load(c.roundMagic));
    const kqsp_simd::f64x2 r = kqsp_simd::sub(
        kqsp_simd::sub(t, kqsp_simd::mul(k, load(c.halfPi1))),
        kqsp_simd::add(kqsp_simd::mul(k, load(c.halfPi2)), kqsp_simd::mul(k, load(c.halfPi3))));

    // Quadrant k mod 4 from the low bits of the shifted value: odd takes the cosine, 2 and 3 negate.
    const kqsp_simd::i32x4 quadrant = kqsp_simd::asInt(shifted);
    const Row& row = c.rows[kqsp_simd::signMask(kqsp_simd::asDouble(kqsp_simd::shiftLeft64<63>(quadrant)))];
    const kqsp_simd::f64x2 negate =
        kqsp_simd::asDouble(kqsp_simd::shiftLeft64<63>(kqsp_simd::shiftRight64<1>(quadrant)));
    const kqsp_simd::f64x2 m =
        kqsp_simd::bitXor(kqsp_simd::bitOr(kqsp_simd::bitAnd(r, load(row.keepR)), load(row.one)), negate);

    const kqsp_simd::f64x2 z = kqsp_simd::mul(r, r);
    const kqsp_simd::f64x2 z2 = kqsp_simd::mul(z, z);
    const kqsp_simd::f64x2 w = kqsp_simd::mul(m, z);
    const kqsp_simd::f64x2 w2 = kqsp_simd::mul(w, z2);
    const Pair* d = row.coefficient;
    const kqsp_simd::f64x2 a0 = kqsp_simd::add(load(d[0]), kqsp_simd::mul(load(d[1]), z));
    const kqsp_simd::f64x2 a1 = kqsp_simd::add(load(d[2]), kqsp_simd::mul(load(d[3]), z));
    const kqsp_simd::f64x2 a2 = kqsp_simd::add(load(d[4]), kqsp_simd::mul(load(d[5]), z));
    // m and the terms in the order they are ready, so that the last addition waits only for the highest
    // term: a shorter chain than the terms' sum added to m.
    const kqsp_simd::f64x2 y =
        kqsp_simd::add(kqsp_simd::add(kqsp_simd::add(m, kqsp_simd::mul(w, a0)), kqsp_simd::mul(w2, a1)),
                       kqsp_simd::mul(w2, kqsp_simd::mul(z2, a2)));
    // y has m's sign, but m = -0 plus a term of +0 gives +0: the sign bit restores sin(-0) = -0.
    return kqsp_simd::bitOr(y, kqsp_simd::bitAnd(m, load(c.signBit)));
}

/// The lanes the library must decide, as kqsp_simd::signMask bits (bit 0: lane 0, bit 2: lane 1): k huge or
/// not a number (not <= catches it), a result so near 0 that the reduction's rounding could count, or a
/// rounding to float that the polynomial's error could tip. Only the branch waits for this; y does not.
[[gnu::always_inline]] inline int doubtfulLanes(kqsp_simd::f64x2 y, kqsp_simd::f64x2 k) noexcept
{
    const Constants& c = kConstants;
    const kqsp_simd::f64x2 magnitudeK = kqsp_simd::andNot(load(c.signBit), k);
    const kqsp_simd::f64x2 outside = kqsp_simd::notLessEqual(magnitudeK, load(c.largestMultiple));
    const kqsp_simd::f64x2 nearZero = kqsp_simd::less(kqsp_simd::andNot(load(c.signBit), y),
                                                      kqsp_simd::mul(magnitudeK, load(c.reductionDoubt)));
    // Within the window the low bits, moved by the offset, fall at the bottom of the signed range.
    const kqsp_simd::i32x4 moved =
        kqsp_simd::add(kqsp_simd::bitAnd(kqsp_simd::asInt(y), load(c.lowBits)), load(c.windowOffset));
    const kqsp_simd::i32x4 rounding = kqsp_simd::greater(load(c.windowEnd), moved);
    return kqsp_simd::signMask(kqsp_simd::bitOr(kqsp_simd::asFloat(kqsp_simd::bitOr(outside, nearZero)),
                                                kqsp_simd::asFloat(rounding)));
}
} // namespace kqsp_sine_detail

/// y with the lanes doubtfulLanes named replaced by the library's sine of x × factor. Rarely needed, so
/// out of line.
[[gnu::cold]] kqsp_simd::f64x2 kqsp_sinPairFromLibrary(kqsp_simd::f64x2 y, kqsp_simd::f64x2 x,
                                                       kqsp_simd::f64x2 factor, int doubtful) noexcept;

/// float(sin(x × factor)) for both lanes, the product rounded to a double as in
/// static_cast<float>(std::sin(static_cast<double>(x) * factor)); the result in the two low lanes.
inline kqsp_simd::f32x4 kqsp_sinOfProductToFloatPair(kqsp_simd::f64x2 x, kqsp_simd::f64x2 factor) noexcept
{
    using namespace kqsp_sine_detail;
    kqsp_simd::f64x2 k;
    kqsp_simd::f64x2 y = nearSine(x, factor, k);
    const int doubtful = doubtfulLanes(y, k);
    if (doubtful != 0) [[unlikely]]
        y = kqsp_sinPairFromLibrary(y, x, factor, doubtful);
    return kqsp_simd::toFloat(y);
}

/// float(sin(t)) for both lanes of t, in the two low lanes of the result.
inline kqsp_simd::f32x4 kqsp_sinToFloatPair(kqsp_simd::f64x2 t) noexcept
{
    return kqsp_sinOfProductToFloatPair(t, kqsp_simd::fill2(1.0));
}
