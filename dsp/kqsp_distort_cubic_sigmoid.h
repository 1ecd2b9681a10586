#pragma once
// Piecewise-cubic sigmoid (the "Distort" engine) blended with the undriven input by a wet share. Both
// cubic pieces use the factor 9, so the curve steps down from 0.5625 to 0.4375 at |a| = 0.39685, and it
// is cut to 1 above 0.7631. Memoryless; audio thread.

#include "dsp/kqsp_distort.h"
#include "dsp/kqsp_relaxed.h"

#include "dsp/simd/kqsp_simd.h"

class kqsp_distort_cubic_sigmoid final : public kqsp_distort
{
public:
    /// mix × sigmoid(drive × x) + (1 − mix) × x; exactly 0 when drive × x is 0. Audio thread.
    float process(float x) noexcept override { return shape<float>(x, drive, mix); }
    /// count samples in place, each the same float as process gives, four per step. Audio thread.
    void processBlock(float* samples, int count) noexcept;
    /// wetShare × sigmoid(gain × x) + (1 − wetShare) × x, for V = float (process) or kqsp_simd::f32x4
    /// (four samples, each with its lane's gain and wet share: the block and pair forms). Inline, so that
    /// a pair form runs it without a call. Audio thread.
    template <typename V> static V shape(V x, V gain, V wetShare) noexcept;
    /// Wet share 0..1 (0 = fully dry).
    void setMix(float wetShare) noexcept override { mix = wetShare; }

    float getMix() const noexcept { return mix; }

private:
    /// shape's constants in full vectors, read as memory operands. Set at load time, so the compiler
    /// does not see their values (seeing them, g++ builds each broadcast from a scalar with two
    /// instructions at every step) and the read-only tables stay where they were.
    struct ShapeConstants
    {
        kqsp_simd::f32x4 sign;
        kqsp_simd::f32x4 lowerPieceEnd;
        kqsp_simd::f32x4 saturationStart;
        kqsp_simd::f32x4 upperCentre;
        kqsp_simd::f32x4 cubicFactor;
        kqsp_simd::f32x4 one;
    };
    static const ShapeConstants kShapeConstants;

    kqsp_relaxed<float> mix = 0.0f;
};

// Every piece computed, the right one chosen by masks, so the data never steers a branch and one form
// serves a float and four lanes. Both pieces are one cubic, 9 × t³ + c, with t = |a| and c = 0 below
// 0.39685 and t = |a| − 0.7937 and c = 1 above (adding 0 to 9 × |a|³ >= 0 changes no bit); above 0.7631
// t is 0, which gives exactly 1. The sign of a goes back on by one exclusive or: the pieces are never
// negative.
template <typename V> inline V kqsp_distort_cubic_sigmoid::shape(V x, V gain, V wetShare) noexcept
{
    using namespace kqsp_simd;
    const ShapeConstants& k = kShapeConstants;
    const V sign = constantAs<V>(k.sign), one = constantAs<V>(k.one);
    const V dryShare = sub(one, wetShare); // 1 − mix
    const V a = mul(gain, x);
    const V b = andNot(sign, a);
    const V lower = less(b, constantAs<V>(k.lowerPieceEnd));
    const V upper = andNot(less(constantAs<V>(k.saturationStart), b), sub(b, constantAs<V>(k.upperCentre)));
    const V t = bitOr(bitAnd(lower, b), andNot(lower, upper));
    const V s = add(mul(constantAs<V>(k.cubicFactor), mul(mul(t, t), t)), andNot(lower, one));
    const V wet = bitXor(s, bitAnd(a, sign));
    const V out = add(mul(wetShare, wet), mul(dryShare, x));
    return andNot(equal(a, constantAs<V>(zero4())), out); // a = 0 gives exactly 0
}
