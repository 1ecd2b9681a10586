/*
 * Passes a pair through two engines as one-sample blocks; lanes 2 and 3 return unchanged.
 */
#include "engines/zunDistortEngine.h"

kqsp_simd::f32x4 zunDistortEngine::processApart(zunDistortEngine& right, kqsp_simd::f32x4 samples) noexcept
{
    alignas(16) float lanes[4];
    kqsp_simd::store4(lanes, samples);
    processBlock(&lanes[0], 1);
    right.processBlock(&lanes[1], 1);
    return kqsp_simd::load4(lanes);
}
