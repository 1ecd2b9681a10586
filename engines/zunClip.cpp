#include "engines/zunClip.h"

#include "dsp/kqsp_four_lanes.h"

#include <emmintrin.h>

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
[[gnu::always_inline]] inline __m128 zunClip::limit(__m128 x, __m128 gainLanes, __m128 lower,
                                                    __m128 upper) noexcept
{
    const __m128 a = _mm_mul_ps(gainLanes, x);
    const __m128 above = _mm_cmplt_ps(upper, a);
    return _mm_or_ps(_mm_and_ps(above, upper), _mm_andnot_ps(above, _mm_max_ps(lower, a)));
}

void zunClip::processBlock(float* samples, int count) noexcept
{
    if (count <= 0) return;
    const __m128 gainLanes = _mm_set1_ps(gain);
    const __m128 lower = _mm_set1_ps(lowerLimit);
    const __m128 upper = _mm_set1_ps(upperLimit);
    kqsp_forEachFour(samples, count, [&](__m128 x) { return limit(x, gainLanes, lower, upper); });
    lastOutput = samples[count - 1];
}

__m128 zunClip::processPair(zunDistortEngine& right, __m128 samples) noexcept
{
    if (!isA<zunClip>(right)) return processApart(right, samples);
    auto& other = static_cast<zunClip&>(right);
    const __m128 y = limit(samples, pairLanes(gain, other.gain), pairLanes(lowerLimit, other.lowerLimit),
                           pairLanes(upperLimit, other.upperLimit));
    lastOutput = leftLane(y);
    other.lastOutput = rightLane(y);
    return y;
}
