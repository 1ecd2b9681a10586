#include "dsp/kqsp_distort_cubic_sigmoid.h"

#include "dsp/kqsp_four_lanes.h"

#include <emmintrin.h>

namespace
{
constexpr float kLowerPieceEnd = 0.39685f;  // below: 9 × b³
constexpr float kSaturationStart = 0.7631f; // above: 1
constexpr float kUpperCentre = 0.7937f;     // between: 9 × (b − centre)³ + 1
constexpr float kCubicFactor = 9.0f;
} // namespace

float kqsp_distort_cubic_sigmoid::process(float x) noexcept
{
    const float a = drive * x;
    if (a == 0.0f) return 0.0f;
    const float b = a < 0.0f ? -a : a;
    float s;
    if (b < kLowerPieceEnd)
        s = kCubicFactor * (b * b * b);
    else if (b > kSaturationStart)
        s = 1.0f;
    else
    {
        const float d = b - kUpperCentre;
        s = kCubicFactor * (d * d * d) + 1.0f;
    }
    const float wet = a > 0.0f ? s : -s;
    return mix * wet + (1.0f - mix) * x;
}

// Every piece computed, the right one chosen per lane, so the data never steers a branch.
namespace
{
[[gnu::always_inline]] inline __m128 shapeLanes(__m128 x, __m128 gain, __m128 wetShare,
                                                __m128 dryShare) noexcept
{
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 factor = _mm_set1_ps(kCubicFactor);
    const auto select = [](__m128 mask, __m128 yes, __m128 no)
    { return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no)); };
    const __m128 a = _mm_mul_ps(gain, x);
    const __m128 b = select(_mm_cmplt_ps(a, zero), _mm_xor_ps(a, sign), a);
    const __m128 d = _mm_sub_ps(b, _mm_set1_ps(kUpperCentre));
    __m128 s = _mm_add_ps(_mm_mul_ps(factor, _mm_mul_ps(_mm_mul_ps(d, d), d)), one);
    s = select(_mm_cmpgt_ps(b, _mm_set1_ps(kSaturationStart)), one, s);
    s = select(_mm_cmplt_ps(b, _mm_set1_ps(kLowerPieceEnd)),
               _mm_mul_ps(factor, _mm_mul_ps(_mm_mul_ps(b, b), b)), s);
    const __m128 wet = select(_mm_cmpgt_ps(a, zero), s, _mm_xor_ps(s, sign));
    const __m128 out = _mm_add_ps(_mm_mul_ps(wetShare, wet), _mm_mul_ps(dryShare, x));
    return _mm_andnot_ps(_mm_cmpeq_ps(a, zero), out); // a = 0 gives exactly 0
}
} // namespace

__m128 kqsp_distort_cubic_sigmoid::shape(__m128 x, __m128 gain, __m128 wetShare, __m128 dryShare) noexcept
{
    return shapeLanes(x, gain, wetShare, dryShare);
}

void kqsp_distort_cubic_sigmoid::processBlock(float* samples, int count) noexcept
{
    const __m128 gain = _mm_set1_ps(drive);
    const float wetShare = mix;
    const __m128 wet = _mm_set1_ps(wetShare);
    const __m128 dry = _mm_set1_ps(1.0f - wetShare);
    kqsp_forEachFour(samples, count, [&](__m128 x) { return shapeLanes(x, gain, wet, dry); });
}
