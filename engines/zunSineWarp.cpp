#include "engines/zunSineWarp.h"

#include "dsp/kqsp_sine.h"

#include <cmath>

float zunSineWarp::process(float x) noexcept
{
    lastOutput = static_cast<float>(std::sin(static_cast<double>(x) * angularFactor));
    return lastOutput;
}

void zunSineWarp::setKnob(int knob, float value) noexcept
{
    if (knob != kEngineKnob1) return;
    cycles = 4.0f * value + 0.5f; // exact product, one rounding of the sum
    angularFactor = static_cast<double>(cycles) * kTwoPi;
}

// Two samples per step; each output is the same float as process gives.
void zunSineWarp::processBlock(float* samples, int count) noexcept
{
    if (count <= 0) return;
    const __m128d factor = _mm_set1_pd(angularFactor);
    int i = 0;
    for (; i + 1 < count; i += 2)
    {
        const __m128d x =
            _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples + i))));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + i),
                         _mm_castps_si128(kqsp_sinOfProductToFloatPair(x, factor)));
    }
    if (i < count) samples[i] = _mm_cvtss_f32(kqsp_sinOfProductToFloatPair(_mm_set1_pd(samples[i]), factor));
    lastOutput = samples[count - 1];
}

__m128 zunSineWarp::processPair(zunDistortEngine& right, __m128 samples) noexcept
{
    if (!isA<zunSineWarp>(right)) return processApart(right, samples);
    // Both ways of the step end in a call or a return, so the usual way keeps no stack frame.
    return pairStep(static_cast<zunSineWarp&>(right), samples);
}

__m128 zunSineWarp::keepPairFromLibrary(zunSineWarp& other, __m128d y, __m128d x, __m128d factor,
                                        int doubtful) noexcept
{
    return keepPair(other, _mm_cvtpd_ps(kqsp_sinPairFromLibrary(y, x, factor, doubtful)));
}
