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
