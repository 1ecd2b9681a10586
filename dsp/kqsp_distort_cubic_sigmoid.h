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
    /// Four samples, each with its lane's drive, wet share and dry share (1 − wet share), each the same
    /// float as process gives. Audio thread.
    static __m128 shape(__m128 x, __m128 gain, __m128 wetShare, __m128 dryShare) noexcept;
    /// Wet share 0..1 (0 = fully dry).
    void setMix(float wetShare) noexcept override { mix = wetShare; }

    float getMix() const noexcept { return mix; }

private:
    kqsp_relaxed<float> mix = 0.0f;
};
