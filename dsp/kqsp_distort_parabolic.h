#pragma once
// Piecewise-parabolic soft clipper (the "Saturate" engine): gain 2 for small signals, a parabola above
// |drive × x| = 1/3 and a hard ±1 above 2/3. Output never leaves ±1. Memoryless; audio thread.

#include "dsp/kqsp_distort.h"

#include "dsp/simd/kqsp_simd.h"

class kqsp_distort_parabolic final : public kqsp_distort
{
public:
    /// Soft clip of drive × x into −1 … +1. Audio thread.
    float process(float x) noexcept override { return shape<float>(x, drive); }
    /// count samples in place, each the same float as process gives, four per step. Audio thread.
    void processBlock(float* samples, int count) noexcept;
    /// The clip of gain × x, for V = float (process) or kqsp_simd::f32x4 (four samples, each through its
    /// lane's gain: the block and pair forms). Inline, so that a pair form runs it without a call. Audio
    /// thread.
    template <typename V> static V shape(V x, V gain) noexcept;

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

// The curve, with a = gain × x and b = |a|: 2a for b < 0.333333, ±1 (the sign of a) for b > 0.666666,
// and ±(3 − (2 − 3b)²) / 3 between. Every piece is computed and the right one chosen by masks, so the
// data never steers a branch and one form serves a float and four lanes. The pieces work on n = −|a|
// (a with its sign bit set) and take the sign of a back by one exclusive or, so b enters only as
// 2 − 3 × b = 3 × n + 2 and in the comparisons:
// - above 0.666666 the parabola itself gives exactly 1 at n = −0.666666 (2 − 3 × b is then 2^-19 × 1.125,
//   whose square vanishes beside 3), so n is limited there by one max instead of a third choice;
// - a not-a-number passes the max (its second operand) and leaves the parabola negative; the sign of a
//   then gives a not-a-number of a's sign.
template <typename V> inline V kqsp_distort_parabolic::shape(V x, V gain) noexcept
{
    using namespace kqsp_simd;
    const ShapeConstants& k = kShapeConstants;
    const V sign = constantAs<V>(k.sign), three = constantAs<V>(k.three), two = constantAs<V>(k.two);
    const V a = mul(gain, x);
    const V signOfA = bitAnd(a, sign);
    const V n = bitOr(a, sign);
    const V d = add(mul(maximum(constantAs<V>(k.negativeParabolaEnd), n), three), two);
    const V parabola = div(sub(three, mul(d, d)), three);
    const V curved = bitXor(parabola, signOfA);
    const V linear = less(constantAs<V>(k.negativeLinearEnd), n); // |a| below 0.333333
    return bitOr(bitAnd(linear, add(a, a)), andNot(linear, curved));
}
