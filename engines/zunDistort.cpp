#include "engines/zunDistort.h"

void zunDistort::setKnob(int knob, float value) noexcept
{
    switch (knob)
    {
    case kEngineKnob1:
        shaper.setMix(value);
        break;
    case kEngineKnob2:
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

__m128 zunDistort::processPair(zunDistortEngine& right, __m128 samples) noexcept
{
    if (!isA<zunDistort>(right)) return processApart(right, samples);
    const auto& other = static_cast<const zunDistort&>(right);
    const float leftWet = shaper.getMix(), rightWet = other.shaper.getMix();
    const __m128 y = kqsp_distort_cubic_sigmoid::shape(
        samples, pairLanes(shaper.getDrive(), other.shaper.getDrive()), pairLanes(leftWet, rightWet),
        pairLanes(1.0f - leftWet, 1.0f - rightWet));
    return y;
}
