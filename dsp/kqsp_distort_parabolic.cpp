#include "dsp/kqsp_distort_parabolic.h"

#include "dsp/kqsp_four_lanes.h"

#include <bit>
#include <cstdint>

namespace
{
// The two knees, a few ulps below 1/3 and 2/3; the pieces still meet closely enough to be inaudible.
constexpr float kLinearEnd = std::bit_cast<float>(std::uint32_t{0x3eaaaa9f});   // 0.333333
constexpr float kParabolaEnd = std::bit_cast<float>(std::uint32_t{0x3f2aaa9f}); // 0.666666
} // namespace

const kqsp_distort_parabolic::ShapeConstants kqsp_distort_parabolic::kShapeConstants = {
    kqsp_simd::fill4(-0.0f), kqsp_simd::fill4(-kLinearEnd), kqsp_simd::fill4(-kParabolaEnd),
    kqsp_simd::fill4(2.0f), kqsp_simd::fill4(3.0f)};

void kqsp_distort_parabolic::processBlock(float* samples, int count) noexcept
{
    const kqsp_simd::f32x4 gain = kqsp_simd::fill4(drive);
    kqsp_forEachFour(samples, count, [&](kqsp_simd::f32x4 x) { return shape(x, gain); });
}
