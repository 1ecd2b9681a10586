#include "dsp/kqsp_distort_parabolic.h"

#include <bit>
#include <cstdint>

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
    if (b < kLinearEnd)
        return 2.0f * a;
    if (b > kParabolaEnd)
        return a > 0.0f ? 1.0f : -1.0f;
    const float d = 2.0f - 3.0f * b;
    const float y = (3.0f - d * d) / 3.0f;
    return a > 0.0f ? y : -y;
}
