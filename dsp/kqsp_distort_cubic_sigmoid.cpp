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
    kqsp_simd::fill4(-0.0f),        kqsp_simd::fill4(kLowerPieceEnd), kqsp_simd::fill4(kSaturationStart),
    kqsp_simd::fill4(kUpperCentre), kqsp_simd::fill4(kCubicFactor),   kqsp_simd::fill4(1.0f)};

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

void kqsp_distort_cubic_sigmoid::processBlock(float* samples, int count) noexcept
{
    const kqsp_simd::f32x4 gain = kqsp_simd::fill4(drive);
    const kqsp_simd::f32x4 wet = kqsp_simd::fill4(mix);
    kqsp_forEachFour(samples, count, [&](kqsp_simd::f32x4 x) { return shape(x, gain, wet); });
}
