#include "engines/zunDegrade.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float kToInteger = 8388608.0f;           // 2^23
constexpr double kToSample = 1.1920928955e-07;     // a hair below 2^−23
constexpr float kRateRange = 0.99f;                // rate 1 … 0.01
constexpr float kMostBitsCleared = 24.0f;
constexpr float kBitsRange = 16.0f;                // knob 2 from 0+ … 1 clears 8 … 24 bits
constexpr float kMostErrorPeriod = 100.0f;
constexpr std::uint32_t kShiftCountMask = 31;      // shift counts are taken modulo 32
constexpr float kIntegerLimit = 2147483648.0f;     // 2^31
} // namespace

std::int32_t zunDegrade::toSampleInteger(float heldSample) noexcept
{
    const float scaled = heldSample * kToInteger;
    if (scaled >= kIntegerLimit)
        return std::numeric_limits<std::int32_t>::max();
    if (scaled >= -kIntegerLimit)
        return static_cast<std::int32_t>(scaled);
    return std::isnan(scaled) ? 0 : std::numeric_limits<std::int32_t>::min();
}

// The hold phase and the held sample in locals: written back and read again, the phase (a relaxed atomic)
// and a new sample would each pass through memory, the sample on its way to the output.
float zunDegrade::step(float x) noexcept
{
    float phase = holdPhase + rate;
    float held = heldSample;
    if (phase >= 1.0f)
    {
        held = x;
        phase = phase - 1.0f;
    }
    holdPhase = phase;
    heldSample = held;
    const std::int32_t s = toSampleInteger(held);
    const std::int32_t c = errorCounter;
    errorCounter = c - 1;
    if (c == 0)
    {
        errorWord = s;
        errorCounter = errorPeriod;
    }
    const auto o = static_cast<std::int32_t>(static_cast<std::uint32_t>(errorWord | s) & keepMask);
    lastOutput = static_cast<float>(static_cast<double>(o) * kToSample);
    return lastOutput;
}

float zunDegrade::process(float x) noexcept
{
    return step(x);
}

void zunDegrade::setKnob(int knob, float value) noexcept
{
    switch (knob)
    {
    case kEngineKnob1:
        rate = 1.0f - value * kRateRange;
        holdPhase = 0.0f;
        break;
    case kEngineKnob2: {
        if (value == 0.0f)
            shift = 0;
        else
        {
            const float cleared = kBitsRange * (1.0f - value);
            shift = static_cast<std::int32_t>(static_cast<double>(kMostBitsCleared) - static_cast<double>(cleared));
        }
        keepMask = ~std::uint32_t{0} << (static_cast<std::uint32_t>(shift) & kShiftCountMask);
        break;
    }
    case kEngineKnob3:
        errorPeriod = static_cast<std::int32_t>(kMostErrorPeriod * value);
        break;
    default:
        break;
    }
}

void zunDegrade::processBlock(float* samples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        samples[i] = step(samples[i]);
}

// Both steps inline, side by side: two calls of process would run one after the other.
__m128 zunDegrade::processPair(zunDistortEngine& right, __m128 samples) noexcept
{
    if (!isA<zunDegrade>(right)) return processApart(right, samples);
    auto& other = static_cast<zunDegrade&>(right);
    return pairSamples(step(leftLane(samples)), other.step(rightLane(samples)));
}
