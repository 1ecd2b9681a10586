/*
 * Holds the sigmoid's constants and its in-place block form, which runs the header's shape on four
 * samples per step.
 */
#include "dsp/kqsp_distort_cubic_sigmoid.h"

#include "dsp/kqsp_four_lanes.h"

namespace
{
constexpr float kLowerPieceEnd = 0.39685f;  // below: 9 × b³
constexpr float kSaturationStart = 0.7631f; // above: 1
// For b = 0.7, 9 × (−0.0937)³ + 1 gives about 0.9926.
constexpr float kUpperCentre = 0.7937f;     // between: 9 × (b − centre)³ + 1
constexpr float kCubicFactor = 9.0f;
} // namespace

// Values follow the field order of ShapeConstants; −0.0f is the sign-bit mask.
const kqsp_distort_cubic_sigmoid::ShapeConstants kqsp_distort_cubic_sigmoid::kShapeConstants = {
    kqsp_simd::fill4(-0.0f),        kqsp_simd::fill4(kLowerPieceEnd), kqsp_simd::fill4(kSaturationStart),
    kqsp_simd::fill4(kUpperCentre), kqsp_simd::fill4(kCubicFactor),   kqsp_simd::fill4(1.0f)};

void kqsp_distort_cubic_sigmoid::processBlock(float* samples, int count) noexcept
{
    // Drive and mix are read once, so one setting holds for the whole block.
    const kqsp_simd::f32x4 gain = kqsp_simd::fill4(drive);
    const kqsp_simd::f32x4 wet = kqsp_simd::fill4(mix);
    kqsp_forEachFour(samples, count, [&](kqsp_simd::f32x4 x) { return shape(x, gain, wet); });
}
