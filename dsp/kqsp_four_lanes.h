#pragma once
// Runs a four-lane step (four samples in, four out) over a run of samples in place: four per step, and
// a last group of fewer through the same step padded with zeros, so every sample takes the same
// branch-free path whatever the run length (a 1-frame host block included). Audio thread.

#include "dsp/simd/kqsp_simd.h"

template <typename Step> inline void kqsp_forEachFour(float* samples, int count, Step step) noexcept
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        kqsp_simd::storeUnaligned4(samples + i, step(kqsp_simd::loadUnaligned4(samples + i)));
    const int left = count - i;
    if (left <= 0) return;
    // Lane by lane, not a loop the compiler would turn into library copies.
    float* tail = samples + i;
    const kqsp_simd::f32x4 x =
        kqsp_simd::make4(tail[0], left > 1 ? tail[1] : 0.0f, left > 2 ? tail[2] : 0.0f, 0.0f);
    alignas(16) float y[4];
    kqsp_simd::store4(y, step(x));
    tail[0] = y[0];
    if (left > 1) tail[1] = y[1];
    if (left > 2) tail[2] = y[2];
}
