#pragma once
// Sine of two doubles at once, each rounded to a float exactly as static_cast<float>(std::sin(t)) rounds
// it: the "Warp" engine's one sine per sample, two samples per step. A short polynomial gives the sine to
// within a few double ulps; only when that leaves the float rounding in doubt (about one argument in a
// million), or the argument is huge, tiny or not finite, the library sine decides. Pure; any thread.

#include <cmath>
#include <cstdint>
#include <emmintrin.h>

namespace kqsp_sine_detail
{
// Reduction by the nearest multiple k of pi/2 in three parts (the first two with trailing zero bits,
// so k times them is exact for |k| < 2^19): r = t - k pi/2 keeps its relative accuracy.
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
constexpr double kRoundMagic = 6755399441055744.0;        // 1.5 * 2^52: adding it rounds to an integer
constexpr double kLargestFast = 524288.0;                 // 2^19
constexpr double kSmallestResult = 9.094947017729282e-13; // 2^-40: below it the reduction error could count
constexpr double kTinyArgument = 1.4901161193847656e-08;  // 2^-26: below it sin(t) rounds to t itself

// sin and cos on |r| <= pi/4, the classic minimax coefficients (error far below a double ulp).
constexpr double kS1 = -1.66666666666666324348e-01, kS2 = 8.33333333332248946124e-03,
                 kS3 = -1.98412698298579493134e-04, kS4 = 2.75573137070700676789e-06,
                 kS5 = -2.50507602534068634195e-08, kS6 = 1.58969099521155010221e-10;
constexpr double kC1 = 4.16666666666666019037e-02, kC2 = -1.38888888888741095749e-03,
                 kC3 = 2.48015872894767294178e-05, kC4 = -2.75573143513906633035e-07,
                 kC5 = 2.08757232129817482790e-09, kC6 = -1.13596475577881948265e-11;

// A double rounds to a float by its low 29 mantissa bits; within this many double ulps of the halfway
// pattern the polynomial's error (a few ulps) plus the library's (under one) could tip the rounding.
constexpr int32_t kHalfway = 1 << 28;
constexpr int32_t kDoubtUlps = 512;
} // namespace kqsp_sine_detail

/// float(sin(t)) for both lanes of t, in the two low lanes of the result.
inline __m128 kqsp_sinToFloatPair(__m128d t) noexcept
{
    using namespace kqsp_sine_detail;
    const __m128d signMask = _mm_set1_pd(-0.0);
    const __m128d magnitude = _mm_andnot_pd(signMask, t);

    const __m128d shifted = _mm_add_pd(_mm_mul_pd(t, _mm_set1_pd(kTwoOverPi)), _mm_set1_pd(kRoundMagic));
    const __m128d k = _mm_sub_pd(shifted, _mm_set1_pd(kRoundMagic));
    __m128d r = _mm_sub_pd(t, _mm_mul_pd(k, _mm_set1_pd(kHalfPi1)));
    r = _mm_sub_pd(r, _mm_mul_pd(k, _mm_set1_pd(kHalfPi2)));
    r = _mm_sub_pd(r, _mm_mul_pd(k, _mm_set1_pd(kHalfPi3)));
    const __m128d z = _mm_mul_pd(r, r);

    __m128d ps = _mm_add_pd(_mm_set1_pd(kS5), _mm_mul_pd(z, _mm_set1_pd(kS6)));
    ps = _mm_add_pd(_mm_set1_pd(kS4), _mm_mul_pd(z, ps));
    ps = _mm_add_pd(_mm_set1_pd(kS3), _mm_mul_pd(z, ps));
    ps = _mm_add_pd(_mm_set1_pd(kS2), _mm_mul_pd(z, ps));
    ps = _mm_add_pd(_mm_set1_pd(kS1), _mm_mul_pd(z, ps));
    const __m128d sine = _mm_add_pd(r, _mm_mul_pd(_mm_mul_pd(r, z), ps));

    __m128d pc = _mm_add_pd(_mm_set1_pd(kC5), _mm_mul_pd(z, _mm_set1_pd(kC6)));
    pc = _mm_add_pd(_mm_set1_pd(kC4), _mm_mul_pd(z, pc));
    pc = _mm_add_pd(_mm_set1_pd(kC3), _mm_mul_pd(z, pc));
    pc = _mm_add_pd(_mm_set1_pd(kC2), _mm_mul_pd(z, pc));
    pc = _mm_add_pd(_mm_set1_pd(kC1), _mm_mul_pd(z, pc));
    const __m128d cosine = _mm_add_pd(_mm_sub_pd(_mm_set1_pd(1.0), _mm_mul_pd(_mm_set1_pd(0.5), z)),
                                      _mm_mul_pd(_mm_mul_pd(z, z), pc));

    // Quadrant k mod 4 from the low bits of the shifted value: odd takes the cosine, 2 and 3 negate.
    const __m128i quadrant = _mm_castpd_si128(shifted);
    const __m128d odd = _mm_castsi128_pd(_mm_cmpeq_epi32(
        _mm_and_si128(_mm_shuffle_epi32(quadrant, _MM_SHUFFLE(2, 2, 0, 0)), _mm_set1_epi32(1)),
        _mm_set1_epi32(1)));
    const __m128d negate = _mm_castsi128_pd(_mm_slli_epi64(_mm_and_si128(quadrant, _mm_set1_epi64x(2)), 62));
    __m128d y = _mm_or_pd(_mm_and_pd(odd, cosine), _mm_andnot_pd(odd, sine));
    y = _mm_xor_pd(y, negate);

    // Tiny arguments: sin(t) rounds to t itself in double.
    const __m128d tiny = _mm_cmplt_pd(magnitude, _mm_set1_pd(kTinyArgument));
    y = _mm_or_pd(_mm_and_pd(tiny, t), _mm_andnot_pd(tiny, y));

    // Doubt: huge or not finite (not <= catches not-a-number), a result near 0 after reduction, or a
    // rounding to float that the error could tip.
    const __m128d outside = _mm_cmpnle_pd(magnitude, _mm_set1_pd(kLargestFast));
    const __m128d nearZero =
        _mm_andnot_pd(tiny, _mm_cmplt_pd(_mm_andnot_pd(signMask, y), _mm_set1_pd(kSmallestResult)));
    const __m128i lowBits = _mm_and_si128(_mm_castpd_si128(y), _mm_set1_epi64x((int64_t{1} << 29) - 1));
    const __m128i distance = _mm_sub_epi32(lowBits, _mm_set1_epi32(kHalfway - kDoubtUlps));
    const __m128i doubtful32 = _mm_and_si128(_mm_cmpgt_epi32(distance, _mm_set1_epi32(-1)),
                                             _mm_cmplt_epi32(distance, _mm_set1_epi32(2 * kDoubtUlps + 1)));
    const __m128d doubtfulRounding =
        _mm_andnot_pd(tiny, _mm_castsi128_pd(_mm_shuffle_epi32(doubtful32, _MM_SHUFFLE(2, 2, 0, 0))));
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
