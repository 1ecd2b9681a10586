#include "engines/zunAM.h"

#include "dsp/simd/kqsp_simd.h"

namespace
{
constexpr double kFrequencyRangeHz = 800.0;
constexpr double kLowestFrequencyHz = 40.0;
constexpr double kShapeRange = 2.0;
constexpr int kFourLanes = 4; // samples per vector step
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

float zunAM::modulator() noexcept
{
    const float a = shaped<float>(oscillator.tick(), shapeGain, lowerLimit, upperLimit);
    lastModulator = a;
    return a;
}

float zunAM::step(float x) noexcept
{
    const float a = modulator();
    const double depth = static_cast<double>(amount);
    return static_cast<float>(modulate<double>(x, a, depth, 1.0 - depth));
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
        // Tuned at this engine's own rate rather than the process-wide record's: instances in one
        // process may run at different rates.
        oscillator.frequency =
            static_cast<float>(kFrequencyRangeHz * static_cast<double>(value) + kLowestFrequencyHz);
        oscillator.retune(inverseSampleRate);
        break;
    case kEngineKnob3:
        shapeGain = static_cast<float>(kShapeRange * static_cast<double>(value) + 1.0);
        break;
    default:
        break;
    }
}

// step over the block with the oscillator's phase and values, the settings and the last values in locals:
// a store of a sample may alias any member, so the members would be reloaded after each one, and the
// phase's recursion would pass through memory at every sample. Settings changed meanwhile take effect at
// the next block.
void zunAM::processBlock(float* samples, int count) noexcept
{
    if (count >= kFourLanes) return processFours(samples, count);
    if (count <= 0) return;
    const float gain = shapeGain;
    const float upper = upperLimit, lower = lowerLimit;
    const double depth = static_cast<double>(amount);
    const float increment = oscillator.increment;
    float phase = oscillator.phase;
    const float* const modulatorTable = oscillator.entries();
    float modulatorIn = 0.0f, a = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        modulatorIn = kqsp_osc::tickFrom(phase, increment, modulatorTable);
        a = shaped(modulatorIn, gain, lower, upper);
        samples[i] = static_cast<float>(modulate<double>(samples[i], a, depth, 1.0 - depth));
    }
    oscillator.phase = phase;
    oscillator.lastOutput = modulatorIn;
    lastModulator = a;
}

// Four samples per step: the ticks one after the other (the phase's chain), then the shaping, the limit
// and the arithmetic of the four in vector lanes, through the formulas step uses; a last group of fewer
// than four one sample at a time.
void zunAM::processFours(float* samples, int count) noexcept
{
    const float gain = shapeGain;
    const double depth = static_cast<double>(amount);
    const float increment = oscillator.increment;
    float phase = oscillator.phase;
    const float* const modulatorTable = oscillator.entries();
    float modulatorIn = 0.0f, a = 0.0f;
    const float upper = upperLimit, lower = lowerLimit;
    const kqsp_simd::f32x4 gainLanes = kqsp_simd::fill4(gain), upperLanes = kqsp_simd::fill4(upper),
                           lowerLanes = kqsp_simd::fill4(lower);
    const kqsp_simd::f64x2 depthLanes = kqsp_simd::fill2(depth), dryLanes = kqsp_simd::fill2(1.0 - depth);
    int i = 0;
    for (; i + kFourLanes <= count; i += kFourLanes)
    {
        const float m0 = kqsp_osc::tickFrom(phase, increment, modulatorTable);
        const float m1 = kqsp_osc::tickFrom(phase, increment, modulatorTable);
        const float m2 = kqsp_osc::tickFrom(phase, increment, modulatorTable);
        modulatorIn = kqsp_osc::tickFrom(phase, increment, modulatorTable);
        const kqsp_simd::f32x4 clipped =
            shaped(kqsp_simd::make4(m0, m1, m2, modulatorIn), gainLanes, lowerLanes, upperLanes);
        const kqsp_simd::f32x4 x = kqsp_simd::loadUnaligned4(samples + i);
        const auto scaled = [&](kqsp_simd::f32x4 modulators, kqsp_simd::f32x4 inputs)
        {
            return kqsp_simd::toFloat(modulate(kqsp_simd::lowToDouble(inputs),
                                               kqsp_simd::lowToDouble(modulators), depthLanes, dryLanes));
        };
        kqsp_simd::storeUnaligned4(
            samples + i,
            kqsp_simd::lowToHigh(scaled(clipped, x),
                                 scaled(kqsp_simd::highToLow(clipped, clipped), kqsp_simd::highToLow(x, x))));
        a = kqsp_simd::first(kqsp_simd::shuffle<3, 3, 3, 3>(clipped, clipped));
    }
    for (; i < count; ++i)
    {
        modulatorIn = kqsp_osc::tickFrom(phase, increment, modulatorTable);
        a = shaped(modulatorIn, gain, lower, upper);
        samples[i] = static_cast<float>(modulate<double>(samples[i], a, depth, 1.0 - depth));
    }
    oscillator.phase = phase;
    oscillator.lastOutput = modulatorIn;
    lastModulator = a;
}

// Both steps inline, side by side: two calls of process would run one after the other.
kqsp_simd::f32x4 zunAM::processPair(zunDistortEngine& right, kqsp_simd::f32x4 samples) noexcept
{
    auto& other = static_cast<zunAM&>(right);
    // The modulators apart (each oscillator's tick and clip), then both samples' arithmetic in one
    // double step, each lane as step has it.
    const float leftModulator = modulator();
    const float rightModulator = other.modulator();
    const kqsp_simd::f64x2 depth =
        kqsp_simd::make2(static_cast<double>(amount), static_cast<double>(other.amount));
    const kqsp_simd::f64x2 modulators = kqsp_simd::lowToDouble(pairSamples(leftModulator, rightModulator));
    return kqsp_simd::toFloat(modulate(kqsp_simd::lowToDouble(samples), modulators, depth,
                                       kqsp_simd::sub(kqsp_simd::fill2(1.0), depth)));
}
