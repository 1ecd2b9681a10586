/*
 * Turns samples into sines of x times a stored angular factor, singly, in twos along a block, or
 * as a left/right pair. The knob sets the factor, and each path that handles a sample leaves its
 * last result in lastOutput.
 */
#include "engines/zunSineWarp.h"

#include "dsp/kqsp_sine.h"

float zunSineWarp::process(float x) noexcept
{
    const kqsp_simd::f64x2 factor = kqsp_simd::fill2(angularFactor);
    lastOutput =
        kqsp_simd::first(kqsp_sinOfProductToFloatPair(kqsp_simd::fill2(static_cast<double>(x)), factor));
    return lastOutput;
}

void zunSineWarp::setKnob(int knob, float value) noexcept
{
    if (knob != kEngineKnob1) return;
    // A value of 0.5 gives 2.5 cycles, so a factor of 5π.
    cycles = 4.0f * value + 0.5f; // exact product, one rounding of the sum
    angularFactor = static_cast<double>(cycles) * kTwoPi;
}

// Two samples per step; each output is the same float as process gives.
void zunSineWarp::processBlock(float* samples, int count) noexcept
{
    // An empty block must leave here, as the end reads samples[count - 1].
    if (count <= 0) return;
    const kqsp_simd::f64x2 factor = kqsp_simd::fill2(angularFactor);
    int i = 0;
    for (; i + 1 < count; i += 2)
    {
        const kqsp_simd::f64x2 x = kqsp_simd::lowToDouble(kqsp_simd::loadPair(samples + i));
        kqsp_simd::storePair(samples + i, kqsp_sinOfProductToFloatPair(x, factor));
    }
    // An odd count leaves one sample: with 5 the loop ends at i = 4.
    if (i < count)
        samples[i] = kqsp_simd::first(kqsp_sinOfProductToFloatPair(kqsp_simd::fill2(samples[i]), factor));
    lastOutput = samples[count - 1];
}

kqsp_simd::f32x4 zunSineWarp::processPair(zunDistortEngine& right, kqsp_simd::f32x4 samples) noexcept
{
    return pairStep(static_cast<zunSineWarp&>(right), samples);
}

kqsp_simd::f32x4 zunSineWarp::keepPairFromLibrary(zunSineWarp& other, kqsp_simd::f64x2 y, kqsp_simd::f64x2 x,
                                                  kqsp_simd::f64x2 factor, int doubtful) noexcept
{
    return keepPair(other, kqsp_simd::toFloat(kqsp_sinPairFromLibrary(y, x, factor, doubtful)));
}
