#include "engines/zunClip.h"

#include "dsp/kqsp_four_lanes.h"

#include "dsp/simd/kqsp_simd.h"

float zunClip::process(float x) noexcept
{
    const float a = gain * x;
    float y = a;
    if (a > upperLimit)
        y = upperLimit;
    else if (a < lowerLimit)
        y = lowerLimit;
    lastOutput = y;
    return y;
}

void zunClip::setKnob(int knob, float value) noexcept
{
    switch (knob)
    {
    case kEngineKnob1:
        gain = static_cast<float>(9.0 * static_cast<double>(value) + 1.0);
        break;
    case kEngineKnob2:
        lowerLimit = -value;
        break;
    case kEngineKnob3:
        upperLimit = value;
        break;
    default:
        break;
    }
}

// gain × x limited per lane, the upper limit chosen by a mask, so the data never steers a branch. The
// lower limit is max(lower, a), which keeps a when it is not below lower (a not-a-number included), as
// process does. The upper one stays a choice: with knob values outside 0..1 the lower limit may lie
// above the upper, and then a at or below the upper limit gives the lower one, which no max or min of a
// gives.
[[gnu::always_inline]] inline kqsp_simd::f32x4 zunClip::limit(kqsp_simd::f32x4 x, kqsp_simd::f32x4 gainLanes,
                                                              kqsp_simd::f32x4 lower,
                                                              kqsp_simd::f32x4 upper) noexcept
{
    const kqsp_simd::f32x4 a = kqsp_simd::mul(gainLanes, x);
    const kqsp_simd::f32x4 above = kqsp_simd::less(upper, a);
    return kqsp_simd::bitOr(kqsp_simd::bitAnd(above, upper),
                            kqsp_simd::andNot(above, kqsp_simd::maximum(lower, a)));
}

void zunClip::processBlock(float* samples, int count) noexcept
{
    if (count <= 0) return;
    const kqsp_simd::f32x4 gainLanes = kqsp_simd::fill4(gain);
    const kqsp_simd::f32x4 lower = kqsp_simd::fill4(lowerLimit);
    const kqsp_simd::f32x4 upper = kqsp_simd::fill4(upperLimit);
    kqsp_forEachFour(samples, count, [&](kqsp_simd::f32x4 x) { return limit(x, gainLanes, lower, upper); });
    lastOutput = samples[count - 1];
}

kqsp_simd::f32x4 zunClip::processPair(zunDistortEngine& right, kqsp_simd::f32x4 samples) noexcept
{
    auto& other = static_cast<zunClip&>(right);
    const kqsp_simd::f32x4 y =
        limit(samples, pairLanes(gain, other.gain), pairLanes(lowerLimit, other.lowerLimit),
              pairLanes(upperLimit, other.upperLimit));
    lastOutput = leftLane(y);
    other.lastOutput = rightLane(y);
    return y;
}
