#include "dsp/kqsp_distort_parabolic.h"

#include "dsp/kqsp_four_lanes.h"

#include <bit>
#include <cstdint>
#include <emmintrin.h>

namespace
{
// The two knees, a few ulps below 1/3 and 2/3; the pieces still meet closely enough to be inaudible.
constexpr float kLinearEnd = std::bit_cast<float>(std::uint32_t{0x3eaaaa9f});   // 0.333333
constexpr float kParabolaEnd = std::bit_cast<float>(std::uint32_t{0x3f2aaa9f}); // 0.666666
} // namespace

float kqsp_distort_parabolic::process(float x) noexcept
{
    const float a = drive * x;
    const float b = a < 0.0f ? -a : a;
    if (b < kLinearEnd) return 2.0f * a;
    if (b > kParabolaEnd) return a > 0.0f ? 1.0f : -1.0f;
    const float d = 2.0f - 3.0f * b;
    const float y = (3.0f - d * d) / 3.0f;
    return a > 0.0f ? y : -y;
}

// Every piece computed, the right one chosen per lane, so the data never steers a branch.
namespace
{
[[gnu::always_inline]] inline __m128 shapeLanes(__m128 x, __m128 gain) noexcept
{
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 two = _mm_set1_ps(2.0f);
    const __m128 three = _mm_set1_ps(3.0f);
    const auto select = [](__m128 mask, __m128 yes, __m128 no)
    { return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no)); };
    const __m128 a = _mm_mul_ps(gain, x);
    const __m128 b = select(_mm_cmplt_ps(a, zero), _mm_xor_ps(a, sign), a);
    const __m128 positive = _mm_cmpgt_ps(a, zero);
    const __m128 d = _mm_sub_ps(two, _mm_mul_ps(three, b));
    const __m128 y = _mm_div_ps(_mm_sub_ps(three, _mm_mul_ps(d, d)), three);
    __m128 out = select(positive, y, _mm_xor_ps(y, sign));
    out =
        select(_mm_cmpgt_ps(b, _mm_set1_ps(kParabolaEnd)), select(positive, one, _mm_xor_ps(one, sign)), out);
    return select(_mm_cmplt_ps(b, _mm_set1_ps(kLinearEnd)), _mm_mul_ps(two, a), out);
}
} // namespace

__m128 kqsp_distort_parabolic::shape(__m128 x, __m128 gain) noexcept
{
    return shapeLanes(x, gain);
}

void kqsp_distort_parabolic::processBlock(float* samples, int count) noexcept
{
    const __m128 gain = _mm_set1_ps(drive);
    kqsp_forEachFour(samples, count, [&](__m128 x) { return shapeLanes(x, gain); });
}
