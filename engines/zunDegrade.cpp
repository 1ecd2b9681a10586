#include "engines/zunDegrade.h"

#include <cmath>
#include <emmintrin.h>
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
constexpr int kPairLanes = 0b11;                   // the sign bits of lanes 0 and 1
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

// Both samples in one vector step: the held samples, their integers, the error words and the masks in
// lanes 0 and 1. The sample stays in a vector register on its way through (the scalar step passes it
// through an integer register and back); the hold phases and error counters are scalar steps beside it,
// off the sample's chain, and each lane performs the scalar step's operations, so the floats are the same.
__m128 zunDegrade::processPair(zunDistortEngine& right, __m128 samples) noexcept
{
    if (!isA<zunDegrade>(right)) return processApart(right, samples);
    auto& other = static_cast<zunDegrade&>(right);
    const bool newLeft = takesNewSample();
    const bool newRight = other.takesNewSample();
    __m128 held = samples;
    if (!(newLeft && newRight))
        held = pairSamples(newLeft ? leftLane(samples) : heldSample, newRight ? rightLane(samples) : other.heldSample);
    heldSample = leftLane(held);
    other.heldSample = rightLane(held);

    const __m128 scaled = _mm_mul_ps(held, _mm_set1_ps(kToInteger));
    __m128i s = _mm_cvttps_epi32(scaled);
    // Magnitudes of 2^31 and more, and not-a-number, take the scalar conversion's saturation (rare).
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), scaled);
    if ((_mm_movemask_ps(_mm_cmpnlt_ps(magnitude, _mm_set1_ps(kIntegerLimit))) & kPairLanes) != 0) [[unlikely]]
        s = _mm_setr_epi32(toSampleInteger(leftLane(held)), toSampleInteger(rightLane(held)), 0, 0);

    // A lane whose error word is refreshed now ORs its own integer into itself, which leaves it unchanged.
    const bool refreshLeft = refreshesErrorWord();
    const bool refreshRight = other.refreshesErrorWord();
    const __m128i words = _mm_setr_epi32(refreshLeft ? 0 : errorWord, refreshRight ? 0 : other.errorWord, 0, 0);
    const __m128i masks = _mm_setr_epi32(static_cast<std::int32_t>(keepMask.load()),
                                         static_cast<std::int32_t>(other.keepMask.load()), 0, 0);
    if (refreshLeft) errorWord = _mm_cvtsi128_si32(s);
    if (refreshRight) other.errorWord = _mm_cvtsi128_si32(_mm_shuffle_epi32(s, _MM_SHUFFLE(1, 1, 1, 1)));
    const __m128i o = _mm_and_si128(_mm_or_si128(words, s), masks);
    const __m128 y = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtepi32_pd(o), _mm_set1_pd(kToSample)));
    lastOutput = leftLane(y);
    other.lastOutput = rightLane(y);
    return y;
}
