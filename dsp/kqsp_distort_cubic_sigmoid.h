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
    float process(float x) noexcept override;
    /// count samples in place, each the same float as process gives, four per step. Audio thread.
    void processBlock(float* samples, int count) noexcept;
    /// Four samples, each with its lane's drive and wet share, each the same float as process gives (a
    /// not-a-number stays one). Inline, so that a pair form runs it without a call. Audio thread.
    static kqsp_simd::f32x4 shape(kqsp_simd::f32x4 x, kqsp_simd::f32x4 gain,
                                  kqsp_simd::f32x4 wetShare) noexcept;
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

// Every piece computed, the right one chosen per lane, so the data never steers a branch. Both pieces
// are one cubic, 9 × t³ + c, with t = |a| and c = 0 below 0.39685 and t = |a| − 0.7937 and c = 1 above
// (adding 0 to 9 × |a|³ >= 0 changes no bit); above 0.7631 t is 0, which gives exactly 1. The sign of a
// goes back on by one exclusive or: the pieces are never negative.
inline kqsp_simd::f32x4 kqsp_distort_cubic_sigmoid::shape(kqsp_simd::f32x4 x, kqsp_simd::f32x4 gain,
                                                          kqsp_simd::f32x4 wetShare) noexcept
{
    const ShapeConstants& k = kShapeConstants;
    const kqsp_simd::f32x4 dryShare = kqsp_simd::sub(k.one, wetShare); // 1 − mix, as process forms it
    const kqsp_simd::f32x4 a = kqsp_simd::mul(gain, x);
    const kqsp_simd::f32x4 b = kqsp_simd::andNot(k.sign, a);
    const kqsp_simd::f32x4 lower = kqsp_simd::less(b, k.lowerPieceEnd);
    const kqsp_simd::f32x4 upper =
        kqsp_simd::andNot(kqsp_simd::less(k.saturationStart, b), kqsp_simd::sub(b, k.upperCentre));
    const kqsp_simd::f32x4 t = kqsp_simd::bitOr(kqsp_simd::bitAnd(lower, b), kqsp_simd::andNot(lower, upper));
    const kqsp_simd::f32x4 s =
        kqsp_simd::add(kqsp_simd::mul(k.cubicFactor, kqsp_simd::mul(kqsp_simd::mul(t, t), t)),
                       kqsp_simd::andNot(lower, k.one));
    const kqsp_simd::f32x4 wet = kqsp_simd::bitXor(s, kqsp_simd::bitAnd(a, k.sign));
    const kqsp_simd::f32x4 out = kqsp_simd::add(kqsp_simd::mul(wetShare, wet), kqsp_simd::mul(dryShare, x));
    return kqsp_simd::andNot(kqsp_simd::equal(a, kqsp_simd::zero4()), out); // a = 0 gives exactly 0
}
