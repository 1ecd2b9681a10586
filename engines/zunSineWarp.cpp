#include "engines/zunSineWarp.h"

#include <cmath>

float zunSineWarp::process(float x) noexcept
{
    lastOutput = static_cast<float>(std::sin(static_cast<double>(x) * angularFactor));
    return lastOutput;
}

void zunSineWarp::setKnob(int knob, float value) noexcept
{
    if (knob != kEngineKnob1)
        return;
    cycles = 4.0f * value + 0.5f; // exact product, one rounding of the sum
    angularFactor = static_cast<double>(cycles) * kTwoPi;
}

void zunSineWarp::processBlock(float* samples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        samples[i] = zunSineWarp::process(samples[i]);
}
