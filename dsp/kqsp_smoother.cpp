#include "dsp/kqsp_smoother.h"

#include <cmath>

kqsp_smoother::kqsp_smoother() noexcept
{
    updateCoefficient();
}

void kqsp_smoother::setSampleRate(float rateHz) noexcept
{
    storeSampleRate(rateHz);
    reset();
    updateCoefficient();
}

void kqsp_smoother::setTime(float seconds) noexcept
{
    timeConstant = seconds;
    updateCoefficient();
}

void kqsp_smoother::setUpdateInterval(int samples) noexcept
{
    updateInterval = samples;
    updateCoefficient();
}

void kqsp_smoother::updateCoefficient() noexcept
{
    // The time per tick is a float; its product with the rate and the reciprocal are formed in double,
    // and the exponential is taken of that value rounded to a float.
    const float secondsPerTick = timeConstant / static_cast<float>(updateInterval);
    const double exponent = -1.0 / (static_cast<double>(secondsPerTick) * static_cast<double>(sampleRate));
    coefficient = std::exp(static_cast<float>(exponent));
}
