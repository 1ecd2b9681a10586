/*
 * Passes knob settings and samples to the cubic sigmoid shaper, which does the maths for blocks
 * and pairs.
 */
#include "engines/zunDistort.h"

void zunDistort::setKnob(int knob, float value) noexcept
{
    switch (knob)
    {
    case kEngineKnob1:
        shaper.setMix(value);
        break;
    case kEngineKnob2:
        // Computed in double and rounded once to float: 0.5 gives drive 3.
        shaper.setDrive(static_cast<float>(4.0 * static_cast<double>(value) + 1.0));
        break;
    default:
        break;
    }
}

void zunDistort::processBlock(float* samples, int count) noexcept
{
    shaper.processBlock(samples, count);
}

kqsp_simd::f32x4 zunDistort::processPair(zunDistortEngine& right, kqsp_simd::f32x4 samples) noexcept
{
    // The cast is unchecked, so right must be a zunDistort.
    const auto& other = static_cast<const zunDistort&>(right);
    return kqsp_distort_cubic_sigmoid::shape(samples, pairLanes(shaper.getDrive(), other.shaper.getDrive()),
                                             pairLanes(shaper.getMix(), other.shaper.getMix()));
}
