#include "engines/zunDegrade.h"

#include "dsp/simd/kqsp_simd.h"
#include <cmath>
#include <limits>

namespace
{
constexpr float kToInteger = 8388608.0f;       // 2^23
constexpr double kToSample = 1.1920928955e-07; // a hair below 2^−23
constexpr float kRateRange = 0.99f;            // rate 1 … 0.01
constexpr float kMostBitsCleared = 24.0f;
constexpr float kBitsRange = 16.0f; // knob 2 from 0+ … 1 clears 8 … 24 bits
constexpr float kMostErrorPeriod = 100.0f;
constexpr std::uint32_t kShiftCountMask = 31;  // shift counts are taken modulo 32
constexpr float kIntegerLimit = 2147483648.0f; // 2^31
constexpr int kFourLanes = 4;                  // samples per vector step

} // namespace

const zunDegrade::LaneConstants zunDegrade::kLaneConstants = {
    kqsp_simd::fill4(kToInteger), kqsp_simd::fillInt4(std::numeric_limits<std::int32_t>::min()),
    kqsp_simd::fill2(kToSample)};

std::int32_t zunDegrade::toSampleInteger(float heldSample) noexcept
{
    const float scaled = heldSample * kToInteger;
    if (scaled >= kIntegerLimit) return std::numeric_limits<std::int32_t>::max();
    if (scaled >= -kIntegerLimit) return static_cast<std::int32_t>(scaled);
    return std::isnan(scaled) ? 0 : std::numeric_limits<std::int32_t>::min();
}

float zunDegrade::step(Run& run, float x) noexcept
{
    float phase = run.phase + run.rate;
    if (phase >= 1.0f)
    {
        run.held = x;
        phase = phase - 1.0f;
    }
    run.phase = phase;
    const std::int32_t s = sampleInteger<kOneLane>(run.held);
    const std::int32_t c = run.counter;
    run.counter = c - 1;
    if (c == 0)
    {
        run.word = s;
        run.counter = run.period;
    }
    return sampleOf(errored(run.word, s, static_cast<std::int32_t>(run.mask)));
}

float zunDegrade::process(float x) noexcept
{
    takeRestart();
    Run run = beginRun(rate);
    lastOutput = step(run, x);
    endRun(run);
    return lastOutput;
}

void zunDegrade::setKnob(int knob, float value) noexcept
{
    switch (knob)
    {
    case kEngineKnob1:
        rate = 1.0f - value * kRateRange;
        // After the rate, released: the call that takes the restart steps with the new rate.
        restartsRequested.store(restartsRequested.load(std::memory_order_relaxed) + 1,
                                std::memory_order_release);
        break;
    case kEngineKnob2:
    {
        if (value == 0.0f)
            shift = 0;
        else
        {
            const float cleared = kBitsRange * (1.0f - value);
            shift = static_cast<std::int32_t>(static_cast<double>(kMostBitsCleared) -
                                              static_cast<double>(cleared));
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

// At rate 1 every sample is taken: x is its own held sample, so the samples share no chain but the error
// counter's, and they go four per vector step through the scalar step's per-sample maths.
bool zunDegrade::stepFourTakingAll(Run& run, float* samples) noexcept
{
    const kqsp_simd::i32x4 s = sampleInteger<kAllLanes>(kqsp_simd::loadUnaligned4(samples));
    kqsp_simd::i32x4 words;
    constexpr auto kLanes = static_cast<std::uint32_t>(kFourLanes);
    if (static_cast<std::uint32_t>(run.counter) >= kLanes) // no refresh among the four (nor below 0)
    {
        words = kqsp_simd::fillInt4(run.word);
        run.counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(run.counter) - kLanes);
    }
    else if (run.counter == 0 && run.period == 0) // a refresh at every sample: each ORs itself
    {
        words = kqsp_simd::zeroInt4();
        run.word = kqsp_simd::first(kqsp_simd::permute<3, 3, 3, 3>(s));
    }
    else
        return false;
    const kqsp_simd::i32x4 o = errored(words, s, kqsp_simd::fillInt4(static_cast<std::int32_t>(run.mask)));
    kqsp_simd::storeUnaligned4(
        samples, kqsp_simd::lowToHigh(sampleOf(o), sampleOf(kqsp_simd::interleaveHigh64(o, o))));
    return true;
}

// The run's state and settings in locals, read once and written back once: a knob change from another
// thread is taken at the next run (the frame's runs end at every control tick).
void zunDegrade::processBlock(float* samples, int count) noexcept
{
    if (count <= 0) return;
    takeRestart();
    const float runRate = rate;
    // A phase in 0 … 1 plus 1 reaches 1, and the phase after it is a fixed point of the step (the sum is
    // exact from then on): at rate 1 every sample of the run is taken.
    if (count >= kFourLanes && runRate == 1.0f && holdPhase >= 0.0f && holdPhase <= 1.0f)
        return processTakingAll(samples, count);
    Run run = beginRun(runRate);
    float y = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        y = step(run, samples[i]);
        samples[i] = y;
    }
    lastOutput = y;
    endRun(run);
}

void zunDegrade::processTakingAll(float* samples, int count) noexcept
{
    Run run = beginRun(1.0f);
    const float lastInput = samples[count - 1];
    run.phase = (run.phase + 1.0f) - 1.0f; // the first step's; the others leave it
    int i = 0;
    for (; i + kFourLanes <= count; i += kFourLanes)
        if (!stepFourTakingAll(run, samples + i))
            for (int k = i; k < i + kFourLanes; ++k)
                samples[k] = step(run, samples[k]);
    for (; i < count; ++i)
        samples[i] = step(run, samples[i]);
    run.held = lastInput;
    lastOutput = samples[count - 1];
    endRun(run);
}

kqsp_simd::f32x4 zunDegrade::processPair(zunDistortEngine& right, kqsp_simd::f32x4 samples) noexcept
{
    return pairStep(static_cast<zunDegrade&>(right), samples);
}

void zunDegrade::takeRestarts(zunDegrade& other) noexcept
{
    takeRestart();
    other.takeRestart();
}

std::int32_t zunDegrade::saturated(float held) noexcept
{
    return toSampleInteger(held);
}

kqsp_simd::i32x4 zunDegrade::saturated(kqsp_simd::f32x4 held) noexcept
{
    alignas(16) float lanes[kFourLanes];
    kqsp_simd::store4(lanes, held);
    return kqsp_simd::makeInt4(toSampleInteger(lanes[0]), toSampleInteger(lanes[1]),
                               toSampleInteger(lanes[2]), toSampleInteger(lanes[3]));
}
