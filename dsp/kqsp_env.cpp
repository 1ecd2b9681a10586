/*
 * Turns attack and release times into one-pole coefficients and moves a stored value toward each
 * input with one of them. The times stay stored beside the coefficients, so a rate change rebuilds
 * both through set.
 */
#include "dsp/kqsp_env.h"

#include <cmath>

namespace
{
constexpr float kInitialSeconds = 0.001f;

// exp(−1 / (seconds × rate)): the product in float, the quotient and exp in double.
float followerCoefficient(float seconds, float rateHz) noexcept
{
    const float samples = seconds * rateHz;
    // At 0.001 s and 44100 Hz this is exp(−1 / 44.1), about 0.978; a time of 0 gives
    // exp(−infinity) = 0, an instant jump.
    return static_cast<float>(std::exp(-1.0 / static_cast<double>(samples)));
}
} // namespace

void kqsp_env::init() noexcept
{
    current = 0.0f;
    lastInput = 0.0f;
    attackSeconds = kInitialSeconds;
    releaseSeconds = kInitialSeconds;
    update();
}

void kqsp_env::set(int message, float value) noexcept
{
    switch (message)
    {
    case kMsgAttackTime:
        attackSeconds = value;
        attackCoefficient = followerCoefficient(attackSeconds, sampleRate);
        attackComplement = 1.0f - attackCoefficient;
        break;
    case kMsgReleaseTime:
        releaseSeconds = value;
        releaseCoefficient = followerCoefficient(releaseSeconds, sampleRate);
        releaseComplement = 1.0f - releaseCoefficient;
        break;
    case kMsgLastInput:
        lastInput = value;
        break;
    default:
        break;
    }
}

void kqsp_env::update() noexcept
{
    set(kMsgAttackTime, attackSeconds);
    set(kMsgReleaseTime, releaseSeconds);
}

void kqsp_env::setSampleRate(float rateHz) noexcept
{
    sampleRate = rateHz;
    update();
}

float kqsp_env::process(float x) noexcept
{
    lastInput = x;
    const float coefficient = current < x ? attackCoefficient : releaseCoefficient;
    // The distance to x shrinks by the coefficient: from 0 toward 1 at 0.978, one step gives
    // 0.022.
    current = x + (current - x) * coefficient;
    return current;
}
