#include "engines/zunAM.h"

namespace
{
constexpr double kFrequencyRangeHz = 800.0;
constexpr double kLowestFrequencyHz = 40.0;
constexpr double kShapeRange = 2.0;
} // namespace

zunAM::zunAM() noexcept
{
    oscillator.init();
}

void zunAM::setSampleRate(float rateHz) noexcept
{
    storeSampleRate(rateHz);
    oscillator.retune(inverseSampleRate);
}

float zunAM::step(float x) noexcept
{
    float a = shapeGain * oscillator.tick();
    if (a > upperLimit)
        a = upperLimit;
    else if (a < lowerLimit)
        a = lowerLimit;
    lastModulator = a;
    const double depth = static_cast<double>(amount);
    return static_cast<float>((depth * static_cast<double>(a) + (1.0 - depth)) * static_cast<double>(x));
}

float zunAM::process(float x) noexcept
{
    return step(x);
}

void zunAM::setKnob(int knob, float value) noexcept
{
    switch (knob)
    {
    case kEngineKnob1:
        amount = value;
        break;
    case kEngineKnob2:
        oscillator.set(kqsp_osc::kMsgFrequency,
                       static_cast<float>(kFrequencyRangeHz * static_cast<double>(value) + kLowestFrequencyHz));
        break;
    case kEngineKnob3:
        shapeGain = static_cast<float>(kShapeRange * static_cast<double>(value) + 1.0);
        break;
    default:
        break;
    }
}

void zunAM::processBlock(float* samples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        samples[i] = step(samples[i]);
}

// Both steps inline, side by side: two calls of process would run one after the other.
__m128 zunAM::processPair(zunDistortEngine& right, __m128 samples) noexcept
{
    if (!isA<zunAM>(right)) return processApart(right, samples);
    auto& other = static_cast<zunAM&>(right);
    return pairSamples(step(leftLane(samples)), other.step(rightLane(samples)));
}
