#include "engines/zunSaturate.h"

void zunSaturate::setKnob(int knob, float value) noexcept
{
    if (knob == kEngineKnob1)
        shaper.setDrive(static_cast<float>(15.0 * static_cast<double>(value) + 1.5));
}

void zunSaturate::processBlock(float* samples, int count) noexcept
{
    shaper.processBlock(samples, count);
}

void zunSaturate::processPair(zunDistortEngine& right, float& leftSample, float& rightSample) noexcept
{
    if (!isA<zunSaturate>(right)) return processApart(right, leftSample, rightSample);
    const auto& other = static_cast<const zunSaturate&>(right);
    const __m128 y = kqsp_distort_parabolic::shape(pairSamples(leftSample, rightSample),
                                                   pairLanes(shaper.getDrive(), other.shaper.getDrive()));
    leftSample = leftLane(y);
    rightSample = rightLane(y);
}
