#include "engines/zunAM.h"

#include <emmintrin.h>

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

float zunAM::clip(float a, float upper, float lower) noexcept
{
    if (a > upper) return upper;
    if (a < lower) return lower;
    return a;
}

float zunAM::modulator() noexcept
{
    const float a = clip(shapeGain * oscillator.tick(), upperLimit, lowerLimit);
    lastModulator = a;
    return a;
}

float zunAM::step(float x) noexcept
{
    const float a = modulator();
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
        a = clip(gain * modulatorIn, upper, lower);
        samples[i] = static_cast<float>((depth * static_cast<double>(a) + (1.0 - depth)) * static_cast<double>(samples[i]));
    }
    oscillator.phase = phase;
    oscillator.lastOutput = modulatorIn;
    lastModulator = a;
}

// Four samples per step: the ticks one after the other (the phase's chain), then the shaping, the clip
// (by masks, so the modulator never steers a branch) and the arithmetic of the four in vector lanes, each
// lane performing the scalar step's operations; a last group of fewer than four one sample at a time.
void zunAM::processFours(float* samples, int count) noexcept
{
    const float gain = shapeGain;
    const double depth = static_cast<double>(amount);
    const float increment = oscillator.increment;
    float phase = oscillator.phase;
    const float* const modulatorTable = oscillator.entries();
    float modulatorIn = 0.0f, a = 0.0f;
    const float upper = upperLimit, lower = lowerLimit;
    const __m128 gainLanes = _mm_set1_ps(gain), upperLanes = _mm_set1_ps(upper), lowerLanes = _mm_set1_ps(lower);
    const __m128d depthLanes = _mm_set1_pd(depth), dryLanes = _mm_set1_pd(1.0 - depth);
    int i = 0;
    for (; i + kFourLanes <= count; i += kFourLanes)
    {
        const float m0 = kqsp_osc::tickFrom(phase, increment, modulatorTable);
        const float m1 = kqsp_osc::tickFrom(phase, increment, modulatorTable);
        const float m2 = kqsp_osc::tickFrom(phase, increment, modulatorTable);
        modulatorIn = kqsp_osc::tickFrom(phase, increment, modulatorTable);
        const __m128 shaped = _mm_mul_ps(gainLanes, _mm_setr_ps(m0, m1, m2, modulatorIn));
        const __m128 above = _mm_cmpgt_ps(shaped, upperLanes), below = _mm_cmplt_ps(shaped, lowerLanes);
        const __m128 within = _mm_or_ps(_mm_and_ps(below, lowerLanes), _mm_andnot_ps(below, shaped));
        const __m128 clipped = _mm_or_ps(_mm_and_ps(above, upperLanes), _mm_andnot_ps(above, within));
        const __m128 x = _mm_loadu_ps(samples + i);
        const auto scaled = [&](__m128 modulators, __m128 inputs)
        {
            const __m128d scale = _mm_add_pd(_mm_mul_pd(depthLanes, _mm_cvtps_pd(modulators)), dryLanes);
            return _mm_cvtpd_ps(_mm_mul_pd(scale, _mm_cvtps_pd(inputs)));
        };
        _mm_storeu_ps(samples + i, _mm_movelh_ps(scaled(clipped, x), scaled(_mm_movehl_ps(clipped, clipped),
                                                                              _mm_movehl_ps(x, x))));
        a = _mm_cvtss_f32(_mm_shuffle_ps(clipped, clipped, _MM_SHUFFLE(3, 3, 3, 3)));
    }
    for (; i < count; ++i)
    {
        modulatorIn = kqsp_osc::tickFrom(phase, increment, modulatorTable);
        a = clip(gain * modulatorIn, upper, lower);
        samples[i] = static_cast<float>((depth * static_cast<double>(a) + (1.0 - depth)) * static_cast<double>(samples[i]));
    }
    oscillator.phase = phase;
    oscillator.lastOutput = modulatorIn;
    lastModulator = a;
}

// Both steps inline, side by side: two calls of process would run one after the other.
__m128 zunAM::processPair(zunDistortEngine& right, __m128 samples) noexcept
{
    if (!isA<zunAM>(right)) return processApart(right, samples);
    auto& other = static_cast<zunAM&>(right);
    // The modulators apart (each oscillator's tick and clip), then both samples' arithmetic in one
    // double step, each lane as step has it.
    const float leftModulator = modulator();
    const float rightModulator = other.modulator();
    const __m128d depth = _mm_setr_pd(static_cast<double>(amount), static_cast<double>(other.amount));
    const __m128d modulators = _mm_cvtps_pd(pairSamples(leftModulator, rightModulator));
    const __m128d scale = _mm_add_pd(_mm_mul_pd(depth, modulators), _mm_sub_pd(_mm_set1_pd(1.0), depth));
    return _mm_cvtpd_ps(_mm_mul_pd(scale, _mm_cvtps_pd(samples)));
}
