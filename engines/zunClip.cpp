#include "engines/zunClip.h"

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

void zunClip::processBlock(float* samples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        samples[i] = zunClip::process(samples[i]);
}
