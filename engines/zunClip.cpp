#include "engines/zunClip.h"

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

// Four samples per step, the limits chosen per lane, so the data never steers a branch.
void zunClip::processBlock(float* samples, int count) noexcept
{
    const __m128 gainLanes = _mm_set1_ps(gain);
    const __m128 upper = _mm_set1_ps(upperLimit);
    const __m128 lower = _mm_set1_ps(lowerLimit);
    const auto select = [](__m128 mask, __m128 yes, __m128 no)
    { return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no)); };
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128 a = _mm_mul_ps(gainLanes, _mm_loadu_ps(samples + i));
        const __m128 y = select(_mm_cmpgt_ps(a, upper), upper, select(_mm_cmplt_ps(a, lower), lower, a));
        _mm_storeu_ps(samples + i, y);
    }
    for (; i < count; ++i)
        samples[i] = zunClip::process(samples[i]);
    if (count > 0) lastOutput = samples[count - 1];
}
