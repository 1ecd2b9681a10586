#pragma once
// Sine of two doubles at once, each rounded to a float exactly as static_cast<float>(std::sin(t)) rounds
// it: the "Warp" engine's one sine per sample, two samples per step. A short polynomial gives the sine to
// within a few double ulps; only when that leaves the float rounding in doubt (about one argument in a
// million), or the argument is huge or not finite, the library sine decides. Written for latency as much
// as for throughput: in "Series" three of these follow one another within a sample. Pure; any thread.

#include <bit>
#include <cmath>
#include <cstdint>
#include <emmintrin.h>

namespace kqsp_sine_detail
{
// Reduction by the nearest multiple k of pi/2 in three parts (the first two with trailing zero bits, so k
// times them is exact for |k| < 2^19, and t - k c1 is exact as well): r = t - k pi/2.
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
constexpr double kRoundMagic = 6755399441055744.0; // 1.5 * 2^52: adding it rounds to an integer
constexpr double kLargestFast = 524288.0;          // 2^19
// The reduction's tail k c2 + k c3 is rounded once, an absolute error up to |k| 2^-87 in r, so the result
// is trusted only where |sin| >= |k| 2^-30: there that error is below 2^-57 relative.
constexpr double kReductionDoubtPerQuadrant = 9.313225746154785e-10; // 2^-30

// sin and cos on |r| <= pi/4, the classic minimax coefficients (error far below a double ulp).
constexpr double kS1 = -1.66666666666666324348e-01, kS2 = 8.33333333332248946124e-03,
                 kS3 = -1.98412698298579493134e-04, kS4 = 2.75573137070700676789e-06,
                 kS5 = -2.50507602534068634195e-08, kS6 = 1.58969099521155010221e-10;
constexpr double kC1 = 4.16666666666666019037e-02, kC2 = -1.38888888888741095749e-03,
                 kC3 = 2.48015872894767294178e-05, kC4 = -2.75573143513906633035e-07,
                 kC5 = 2.08757232129817482790e-09, kC6 = -1.13596475577881948265e-11;

// Both polynomials in one form, y = m + m z (D0 + D1 z + ... + D6 z^6) with z = r^2: the sine with m = r and
// D = S1 ... S6, 0; the cosine with m = 1 and D = -1/2, C1 ... C6. A lane in an odd quadrant takes the
// cosine's coefficients by flipping the bits in which they differ from the sine's, so the quadrant is
// chosen on constants, long before z is ready, rather than between two results at the end.
struct Coefficient
{
    double sine;
    uint64_t toCosine; // sine's bits XOR cosine's bits
};
constexpr Coefficient choice(double sine, double cosine)
{
    return {sine, std::bit_cast<uint64_t>(sine) ^ std::bit_cast<uint64_t>(cosine)};
}
constexpr Coefficient kD[7] = {choice(kS1, -0.5), choice(kS2, kC1), choice(kS3, kC2), choice(kS4, kC3),
                               choice(kS5, kC4),  choice(kS6, kC5), choice(0.0, kC6)};

// A double rounds to a float by its low 29 mantissa bits; within this many double ulps of the halfway
// pattern the polynomial's error (under 6 ulps, see below) plus the library's (under one) could tip the
// rounding.
constexpr int32_t kHalfway = 1 << 28;
constexpr int32_t kDoubtUlps = 512;

inline __m128d coefficient(int j, __m128d odd) noexcept
{
    return _mm_xor_pd(_mm_set1_pd(kD[j].sine),
                      _mm_and_pd(odd, _mm_castsi128_pd(_mm_set1_epi64x(static_cast<int64_t>(kD[j].toCosine)))));
}

/// sin(t) within a few double ulps for |t| <= 2^19, t = x factor formed here as the caller would form it;
/// k is the multiple of pi/2 taken off. Not valid outside that range or for t not finite.
///
/// Latency: the quadrant comes from x (factor 2/pi), a product beside t rather than after it; the
/// reduction's tail is one subtraction of (k c2 + k c3); the polynomial is evaluated by Estrin's scheme,
/// three multiplications deep instead of Horner's six multiply-adds. From x: k after 9 cycles (mul, add,
/// sub), r after 18, y after 39 where the Horner form took 63 and a select.
///
/// Error, in units of u = 2^-53 relative to |y|: r carries at most 1.2 u (its last rounding, and the
/// tail's rounding where |y| >= |k| 2^-30; in the cosine quadrants an error in r moves y by at most
/// |sin r| < 0.71 times as much); the polynomials approximate within 0.03 u; S = m z (D0 + ...) is formed
/// in six rounding steps at most, 6 u relative to S with |S| <= 0.41 |y|, so 2.5 u; the last addition adds
/// 1 u. Under 5 u in all, i.e. under 5 ulps of y, far inside the 512-ulp doubt window (the test measures
/// the bound on millions of arguments).
inline __m128d nearSine(__m128d x, __m128d factor, __m128d& k) noexcept
{
    const __m128d t = _mm_mul_pd(x, factor);
    // Near a half-integer the two products may round k to different sides of it; r then lies a few ulps
    // outside pi/4, where the polynomials are as accurate.
    const __m128d shifted =
        _mm_add_pd(_mm_mul_pd(x, _mm_mul_pd(factor, _mm_set1_pd(kTwoOverPi))), _mm_set1_pd(kRoundMagic));
    k = _mm_sub_pd(shifted, _mm_set1_pd(kRoundMagic));
    const __m128d r = _mm_sub_pd(_mm_sub_pd(t, _mm_mul_pd(k, _mm_set1_pd(kHalfPi1))),
                                 _mm_add_pd(_mm_mul_pd(k, _mm_set1_pd(kHalfPi2)), _mm_mul_pd(k, _mm_set1_pd(kHalfPi3))));

    // Quadrant k mod 4 from the low bits of the shifted value: odd takes the cosine, 2 and 3 negate.
    const __m128i quadrant = _mm_shuffle_epi32(_mm_castpd_si128(shifted), _MM_SHUFFLE(2, 2, 0, 0));
    const __m128d odd = _mm_castsi128_pd(_mm_srai_epi32(_mm_slli_epi32(quadrant, 31), 31));
    const __m128d negate = _mm_castsi128_pd(_mm_slli_epi64(_mm_srli_epi64(quadrant, 1), 63));
    const __m128d m = _mm_xor_pd(_mm_or_pd(_mm_and_pd(odd, _mm_set1_pd(1.0)), _mm_andnot_pd(odd, r)), negate);

    const __m128d z = _mm_mul_pd(r, r);
    const __m128d z2 = _mm_mul_pd(z, z);
    const __m128d w = _mm_mul_pd(m, z);
    const __m128d w2 = _mm_mul_pd(w, z2);
    const __m128d w4 = _mm_mul_pd(w2, z2);
    const __m128d a0 = _mm_add_pd(coefficient(0, odd), _mm_mul_pd(coefficient(1, odd), z));
    const __m128d a1 = _mm_add_pd(coefficient(2, odd), _mm_mul_pd(coefficient(3, odd), z));
    const __m128d a2 = _mm_add_pd(_mm_add_pd(coefficient(4, odd), _mm_mul_pd(coefficient(5, odd), z)),
                                  _mm_mul_pd(coefficient(6, odd), z2));
    // The small terms first, then one addition to m.
    const __m128d s = _mm_add_pd(_mm_add_pd(_mm_mul_pd(w, a0), _mm_mul_pd(w2, a1)), _mm_mul_pd(w4, a2));
    const __m128d y = _mm_add_pd(m, s);
    // y has m's sign, but m = -0 plus s = +0 gives +0: the sign bit restores sin(-0) = -0.
    return _mm_or_pd(y, _mm_and_pd(m, _mm_set1_pd(-0.0)));
}
} // namespace kqsp_sine_detail

/// float(sin(x × factor)) for both lanes, the product rounded to a double as in
/// static_cast<float>(std::sin(static_cast<double>(x) * factor)); the result in the two low lanes.
inline __m128 kqsp_sinOfProductToFloatPair(__m128d x, __m128d factor) noexcept
{
    using namespace kqsp_sine_detail;
    __m128d k;
    __m128d y = nearSine(x, factor, k);

    // Doubt: huge or not finite (not <= catches not-a-number), a result so near 0 that the reduction's
    // rounding could count, or a rounding to float that the error could tip. Only the branch waits for
    // these; the result does not.
    const __m128d signMask = _mm_set1_pd(-0.0);
    const __m128d t = _mm_mul_pd(x, factor);
    const __m128d outside = _mm_cmpnle_pd(_mm_andnot_pd(signMask, t), _mm_set1_pd(kLargestFast));
    const __m128d nearZero = _mm_cmplt_pd(_mm_andnot_pd(signMask, y),
                                          _mm_mul_pd(_mm_andnot_pd(signMask, k), _mm_set1_pd(kReductionDoubtPerQuadrant)));
    const __m128i lowBits = _mm_and_si128(_mm_castpd_si128(y), _mm_set1_epi64x((int64_t{1} << 29) - 1));
    const __m128i distance = _mm_sub_epi32(lowBits, _mm_set1_epi32(kHalfway - kDoubtUlps));
    const __m128i doubtful32 = _mm_and_si128(_mm_cmpgt_epi32(distance, _mm_set1_epi32(-1)),
                                             _mm_cmplt_epi32(distance, _mm_set1_epi32(2 * kDoubtUlps + 1)));
    const __m128d doubtfulRounding = _mm_castsi128_pd(_mm_shuffle_epi32(doubtful32, _MM_SHUFFLE(2, 2, 0, 0)));
    const int exact = _mm_movemask_pd(_mm_or_pd(_mm_or_pd(outside, nearZero), doubtfulRounding));
    if (exact != 0) [[unlikely]]
    {
        alignas(16) double lanes[2];
        _mm_store_pd(lanes, y);
        alignas(16) double args[2];
        _mm_store_pd(args, t);
        if (exact & 1) lanes[0] = std::sin(args[0]);
        if (exact & 2) lanes[1] = std::sin(args[1]);
        y = _mm_load_pd(lanes);
    }
    return _mm_cvtpd_ps(y);
}

/// float(sin(t)) for both lanes of t, in the two low lanes of the result.
inline __m128 kqsp_sinToFloatPair(__m128d t) noexcept
{
    return kqsp_sinOfProductToFloatPair(t, _mm_set1_pd(1.0));
}
