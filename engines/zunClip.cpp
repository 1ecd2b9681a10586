/*
 * Amplifies and hard-limits samples singly, in blocks or as a left and right pair. All three forms
 * use the same clip formula and leave the last result in lastOutput.
 */
#include "engines/zunClip.h"

#include "dsp/kqsp_four_lanes.h"
#include "dsp/kqsp_limit.h"

#include "dsp/simd/kqsp_simd.h"

float zunClip::process(float x) noexcept
{
    lastOutput = clip<float>(x, gain, lowerLimit, upperLimit);
    return lastOutput;
}

void zunClip::setKnob(int knob, float value) noexcept
{
    switch (knob)
    {
    case kEngineKnob1:
        // 0 gives gain 1, 0.5 gives 5.5 and 1 gives 10.
        gain = static_cast<float>(9.0 * static_cast<double>(value) + 1.0);
        break;
    case kEngineKnob2:
        // Values of 0 to 1 in both limit knobs keep lower at or below 0 and upper at or above it,
        // so the limits cannot cross.
        lowerLimit = -value;
        break;
    case kEngineKnob3:
        upperLimit = value;
        break;
    default:
        break;
    }
}

void zunClip::processBlock(float* samples, int count) noexcept
{
    // Also guards the read of samples[count - 1] below.
    if (count <= 0) return;
    const kqsp_simd::f32x4 gainLanes = kqsp_simd::fill4(gain);
    const kqsp_simd::f32x4 lower = kqsp_simd::fill4(lowerLimit);
    const kqsp_simd::f32x4 upper = kqsp_simd::fill4(upperLimit);
    kqsp_forEachFour(samples, count, [&](kqsp_simd::f32x4 x) { return clip(x, gainLanes, lower, upper); });
    lastOutput = samples[count - 1];
}

kqsp_simd::f32x4 zunClip::processPair(zunDistortEngine& right, kqsp_simd::f32x4 samples) noexcept
{
    // The cast is unchecked: the caller must pass another zunClip.
    auto& other = static_cast<zunClip&>(right);
    const kqsp_simd::f32x4 y =
        clip(samples, pairLanes(gain, other.gain), pairLanes(lowerLimit, other.lowerLimit),
             pairLanes(upperLimit, other.upperLimit));
    lastOutput = leftLane(y);
    other.lastOutput = rightLane(y);
    return y;
}
