#pragma once
// Piecewise-cubic sigmoid (the "Distort" engine) blended with the undriven input by a wet share. Both
// cubic pieces use the factor 9, so the curve steps down from 0.5625 to 0.4375 at |a| = 0.39685, and it
// is cut to 1 above 0.7631. Memoryless; audio thread.

#include "dsp/kqsp_distort.h"
#include "dsp/kqsp_relaxed.h"

#include <xmmintrin.h>

class kqsp_distort_cubic_sigmoid final : public kqsp_distort
{
public:
    /// mix × sigmoid(drive × x) + (1 − mix) × x; exactly 0 when drive × x is 0. Audio thread.
    float process(float x) noexcept override;
    /// count samples in place, each the same float as process gives, four per step. Audio thread.
    void processBlock(float* samples, int count) noexcept;
    /// Four samples, each with its lane's drive and wet share, each the same float as process gives (a
    /// not-a-number stays one). Inline, so that a pair form runs it without a call. Audio thread.
    static __m128 shape(__m128 x, __m128 gain, __m128 wetShare) noexcept;
    /// Wet share 0..1 (0 = fully dry).
    void setMix(float wetShare) noexcept override { mix = wetShare; }

    float getMix() const noexcept { return mix; }

private:
    /// shape's constants in full vectors, read as memory operands. Set at load time, so the compiler
    /// does not see their values (seeing them, g++ builds each broadcast from a scalar with two
    /// instructions at every step) and the read-only tables stay where they were.
    struct ShapeConstants
    {
        __m128 sign;
        __m128 lowerPieceEnd;
        __m128 saturationStart;
        __m128 upperCentre;
        __m128 cubicFactor;
        __m128 one;
    };
    static const ShapeConstants kShapeConstants;

    kqsp_relaxed<float> mix = 0.0f;
};

// Every piece computed, the right one chosen per lane, so the data never steers a branch. Both pieces
// are one cubic, 9 × t³ + c, with t = |a| and c = 0 below 0.39685 and t = |a| − 0.7937 and c = 1 above
// (adding 0 to 9 × |a|³ >= 0 changes no bit); above 0.7631 t is 0, which gives exactly 1. The sign of a
// goes back on by one exclusive or: the pieces are never negative.
inline __m128 kqsp_distort_cubic_sigmoid::shape(__m128 x, __m128 gain, __m128 wetShare) noexcept
{
    const ShapeConstants& k = kShapeConstants;
    const __m128 dryShare = _mm_sub_ps(k.one, wetShare); // 1 − mix, as process forms it
    const __m128 a = _mm_mul_ps(gain, x);
    const __m128 b = _mm_andnot_ps(k.sign, a);
    const __m128 lower = _mm_cmplt_ps(b, k.lowerPieceEnd);
    const __m128 upper = _mm_andnot_ps(_mm_cmplt_ps(k.saturationStart, b), _mm_sub_ps(b, k.upperCentre));
    const __m128 t = _mm_or_ps(_mm_and_ps(lower, b), _mm_andnot_ps(lower, upper));
    const __m128 s =
        _mm_add_ps(_mm_mul_ps(k.cubicFactor, _mm_mul_ps(_mm_mul_ps(t, t), t)), _mm_andnot_ps(lower, k.one));
    const __m128 wet = _mm_xor_ps(s, _mm_and_ps(a, k.sign));
    const __m128 out = _mm_add_ps(_mm_mul_ps(wetShare, wet), _mm_mul_ps(dryShare, x));
    return _mm_andnot_ps(_mm_cmpeq_ps(a, _mm_setzero_ps()), out); // a = 0 gives exactly 0
}
