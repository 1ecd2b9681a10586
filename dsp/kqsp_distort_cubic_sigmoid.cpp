/*
 * Shapes single samples by branches and blocks through the header's lane form; both paths must
 * keep the same piece bounds, or a block and its sample-by-sample run would differ.
 */
#include "dsp/kqsp_distort_cubic_sigmoid.h"

#include "dsp/kqsp_four_lanes.h"

namespace
{
constexpr float kLowerPieceEnd = 0.39685f;  // below: 9 × b³
constexpr float kSaturationStart = 0.7631f; // above: 1
constexpr float kUpperCentre = 0.7937f;     // between: 9 × (b − centre)³ + 1
constexpr float kCubicFactor = 9.0f;
} // namespace

const kqsp_distort_cubic_sigmoid::ShapeConstants kqsp_distort_cubic_sigmoid::kShapeConstants = {
    _mm_set1_ps(-0.0f),        _mm_set1_ps(kLowerPieceEnd), _mm_set1_ps(kSaturationStart),
    _mm_set1_ps(kUpperCentre), _mm_set1_ps(kCubicFactor),   _mm_set1_ps(1.0f)};

float kqsp_distort_cubic_sigmoid::process(float x) noexcept
{
    const float a = drive * x;
    // Also holds for drive 0: the dry part is then dropped too, whatever the mix.
    if (a == 0.0f) return 0.0f;
    const float b = a < 0.0f ? -a : a;
    float s;
    if (b < kLowerPieceEnd)
        s = kCubicFactor * (b * b * b);
    else if (b > kSaturationStart)
        s = 1.0f;
    else
    {
        // d stays negative throughout this piece: b = 0.5 gives d = −0.2937 and s = 0.772.
        const float d = b - kUpperCentre;
        s = kCubicFactor * (d * d * d) + 1.0f;
    }
    const float wet = a > 0.0f ? s : -s;
    return mix * wet + (1.0f - mix) * x;
}

void kqsp_distort_cubic_sigmoid::processBlock(float* samples, int count) noexcept
{
    const __m128 gain = _mm_set1_ps(drive);
    const __m128 wet = _mm_set1_ps(mix);
    kqsp_forEachFour(samples, count, [&](__m128 x) { return shape(x, gain, wet); });
}
