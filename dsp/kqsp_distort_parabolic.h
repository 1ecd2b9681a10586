#pragma once
// Piecewise-parabolic soft clipper (the "Saturate" engine): gain 2 for small signals, a parabola above
// |drive × x| = 1/3 and a hard ±1 above 2/3. Output never leaves ±1. Memoryless; audio thread.

#include "dsp/kqsp_distort.h"

#include "dsp/simd/kqsp_simd.h"

class kqsp_distort_parabolic final : public kqsp_distort
{
public:
    /// Soft clip of drive × x into −1 … +1. Audio thread.
    float process(float x) noexcept override;
    /// count samples in place, each the same float as process gives, four per step. Audio thread.
    void processBlock(float* samples, int count) noexcept;
    /// Four samples, each through its lane's drive, each the same float as process gives (a
    /// not-a-number too, bit for bit). Inline, so that a pair form runs it without a call. Audio thread.
    static kqsp_simd::f32x4 shape(kqsp_simd::f32x4 x, kqsp_simd::f32x4 gain) noexcept;

private:
    /// shape's constants in full vectors, read as memory operands. Set at load time, so the compiler
    /// does not see their values: seeing them, g++ builds each broadcast from a scalar with two
    /// instructions at every step.
    struct ShapeConstants
    {
        kqsp_simd::f32x4 sign;
        kqsp_simd::f32x4 negativeLinearEnd;
        kqsp_simd::f32x4 negativeParabolaEnd;
        kqsp_simd::f32x4 two;
        kqsp_simd::f32x4 three;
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
inline kqsp_simd::f32x4 kqsp_distort_parabolic::shape(kqsp_simd::f32x4 x, kqsp_simd::f32x4 gain) noexcept
{
    const ShapeConstants& k = kShapeConstants;
    const kqsp_simd::f32x4 a = kqsp_simd::mul(gain, x);
    const kqsp_simd::f32x4 signOfA = kqsp_simd::bitAnd(a, k.sign);
    const kqsp_simd::f32x4 n = kqsp_simd::bitOr(a, k.sign);
    const kqsp_simd::f32x4 d =
        kqsp_simd::add(kqsp_simd::mul(kqsp_simd::maximum(k.negativeParabolaEnd, n), k.three), k.two);
    const kqsp_simd::f32x4 parabola = kqsp_simd::div(kqsp_simd::sub(k.three, kqsp_simd::mul(d, d)), k.three);
    const kqsp_simd::f32x4 curved = kqsp_simd::bitXor(parabola, signOfA);
    const kqsp_simd::f32x4 linear = kqsp_simd::less(k.negativeLinearEnd, n); // |a| below 0.333333
    return kqsp_simd::bitOr(kqsp_simd::bitAnd(linear, kqsp_simd::add(a, a)),
                            kqsp_simd::andNot(linear, curved));
}
