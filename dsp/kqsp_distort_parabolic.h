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
    /// Four samples, each through its lane's drive, each the same float as process gives. Audio thread.
    static __m128 shape(__m128 x, __m128 gain) noexcept;
};
