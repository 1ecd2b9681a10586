/*
 * Maps knob 1 to the drive of a parabolic shaper and passes blocks and stereo pairs through it.
 */
#include "engines/zunSaturate.h"

void zunSaturate::setKnob(int knob, float value) noexcept
{
    if (knob == kEngineKnob1) shaper.setDrive(static_cast<float>(15.0 * static_cast<double>(value) + 1.5));
}

void zunSaturate::processBlock(float* samples, int count) noexcept
{
    shaper.processBlock(samples, count);
}

kqsp_simd::f32x4 zunSaturate::processPair(zunDistortEngine& right, kqsp_simd::f32x4 samples) noexcept
{
    // The cast is unchecked: right must be another zunSaturate; its drive may differ.
    const auto& other = static_cast<const zunSaturate&>(right);
    return kqsp_distort_parabolic::shape(samples, pairLanes(shaper.getDrive(), other.shaper.getDrive()));
}
