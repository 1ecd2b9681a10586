#pragma once
// Piecewise-parabolic soft clipper (the "Saturate" engine): gain 2 for small signals, a parabola above
// |drive × x| = 1/3 and a hard ±1 above 2/3. Output never leaves ±1. Memoryless; audio thread.

#include "dsp/kqsp_distort.h"

#include <xmmintrin.h>

class kqsp_distort_parabolic final : public kqsp_distort
{
public:
    /// Soft clip of drive × x into −1 … +1. Audio thread.
    float process(float x) noexcept override;
    /// count samples in place, each the same float as process gives, four per step. Audio thread.
    void processBlock(float* samples, int count) noexcept;
    /// Four samples, each through its lane's drive, each the same float as process gives (a
    /// not-a-number too, bit for bit). Inline, so that a pair form runs it without a call. Audio thread.
    static __m128 shape(__m128 x, __m128 gain) noexcept;

private:
    /// shape's constants in full vectors, read as memory operands. Set at load time, so the compiler
    /// does not see their values: seeing them, g++ builds each broadcast from a scalar with two
    /// instructions at every step. (Set at load time they also leave the read-only tables where they
    /// were: 128 bytes more in front of the compressor's tables cost "Multi Init" 1 % at 512-frame
    /// blocks.)
    struct ShapeConstants
    {
        __m128 sign;
        __m128 negativeLinearEnd;
        __m128 negativeParabolaEnd;
        __m128 two;
        __m128 three;
    };
    static const ShapeConstants kShapeConstants;
};

// Every piece computed, the right one chosen per lane, so the data never steers a branch. The pieces
// work on n = −|a| (a with its sign bit set) and take the sign of a back by one exclusive or; the same
// bits as process, whose b = |a| enters only as 2 − 3 × b = 3 × n + 2 and in the comparisons:
// - above 0.666666 the parabola itself gives exactly 1 at n = −0.666666 (2 − 3 × b is then 2^-19 × 1.125,
//   whose square vanishes beside 3), so n is limited there by one max instead of a third choice;
// - a not-a-number passes the max (its second operand) and leaves the parabola negative, as process's
//   −y does for it (process keeps its sign in b and negates y, since a > 0 fails); the sign of a
//   then gives the bits of process for either sign.
inline __m128 kqsp_distort_parabolic::shape(__m128 x, __m128 gain) noexcept
{
    const ShapeConstants& k = kShapeConstants;
    const __m128 a = _mm_mul_ps(gain, x);
    const __m128 signOfA = _mm_and_ps(a, k.sign);
    const __m128 n = _mm_or_ps(a, k.sign);
    const __m128 d = _mm_add_ps(_mm_mul_ps(_mm_max_ps(k.negativeParabolaEnd, n), k.three), k.two);
    const __m128 parabola = _mm_div_ps(_mm_sub_ps(k.three, _mm_mul_ps(d, d)), k.three);
    const __m128 curved = _mm_xor_ps(parabola, signOfA);
    const __m128 linear = _mm_cmplt_ps(k.negativeLinearEnd, n); // |a| below 0.333333
    return _mm_or_ps(_mm_and_ps(linear, _mm_add_ps(a, a)), _mm_andnot_ps(linear, curved));
}
