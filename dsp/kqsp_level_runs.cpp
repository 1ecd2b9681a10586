/*
 * Spills four floats to an array, runs the scalar level or power function on each and reloads them
 * as a vector.
 */
#include "dsp/kqsp_level_runs.h"

namespace kqsp_level_detail
{
namespace
{
template <typename Scalar> kqsp_simd::f32x4 oneByOne(kqsp_simd::f32x4 x, Scalar scalar) noexcept
{
    alignas(16) float lanes[kGroup];
    kqsp_simd::store4(lanes, x);
    // The reference overwrites each input in place, so every result stays in its own lane.
    for (float& lane : lanes)
        lane = scalar(lane);
    return kqsp_simd::load4(lanes);
}
} // namespace

// Recomputes all four lanes, even when only one was out of range or in doubt.
kqsp_simd::f32x4 levelDbOneByOne(kqsp_simd::f32x4 envelopes) noexcept
{
    return oneByOne(envelopes, [](float e) { return kqsp_levelDb(e); });
}

kqsp_simd::f32x4 powerOfTenOneByOne(kqsp_simd::f32x4 q) noexcept
{
    return oneByOne(q, [](float x) { return kqsp_powerOfTen(x); });
}
} // namespace kqsp_level_detail
