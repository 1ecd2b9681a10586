#pragma once
// Runs a four-lane step (four samples in, four out) over a run of samples in place: four per step, and
// a last group of fewer through the same step padded with zeros, so every sample takes the same
// branch-free path whatever the run length (a 1-frame host block included). Audio thread.

#include <xmmintrin.h>

template <typename Step>
inline void kqsp_forEachFour(float* samples, int count, Step step) noexcept
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        _mm_storeu_ps(samples + i, step(_mm_loadu_ps(samples + i)));
    if (i == count) return;
    alignas(16) float lanes[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int k = 0; i + k < count; ++k)
        lanes[k] = samples[i + k];
    _mm_store_ps(lanes, step(_mm_load_ps(lanes)));
    for (int k = 0; i + k < count; ++k)
        samples[i + k] = lanes[k];
}
