#include "engines/zunClip.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace
{
struct ClipCase
{
    float gainKnob;
    float loKnob;
    float hiKnob;
    float x;
    float expected;
};

class ZunClipValues : public ::testing::TestWithParam<ClipCase>
{
};

TEST_P(ZunClipValues, AmplifyThenLimit)
{
    const ClipCase c = GetParam();
    zunClip clip;
    clip.setKnob(kEngineKnob1, c.gainKnob);
    clip.setKnob(kEngineKnob2, c.loKnob);
    clip.setKnob(kEngineKnob3, c.hiKnob);
    EXPECT_EQ(clip.process(c.x), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZunClipValues,
                         ::testing::Values(ClipCase{0.0f, 0.0f, 0.0f, 0.5f, 0.0f}, // all knobs 0: silence
                                           ClipCase{0.0f, 0.0f, 0.0f, -0.5f, 0.0f},
                                           ClipCase{0.0f, 0.0f, 0.0f, 1.0f, 0.0f},
                                           ClipCase{1.0f, 0.5f, 1.0f, -0.2f, -0.5f}, // −2 limited to −0.5
                                           ClipCase{1.0f, 0.5f, 1.0f, 0.2f, 1.0f},
                                           ClipCase{1.0f, 0.5f, 1.0f, 0.05f, 0.5f}, // gain 10 below the limit
                                           ClipCase{0.5f, 1.0f, 0.3f, 0.1f, 0.3f},  // gain 5.5: 0.55 → 0.3
                                           ClipCase{0.5f, 1.0f, 0.3f, -0.1f, -0.55f}));

TEST(ZunClip, ConstructionLimitsAreNineTenths)
{
    zunClip clip;
    EXPECT_EQ(clip.getGain(), 1.0f);
    EXPECT_EQ(clip.process(1.0f), 0.9f);
    EXPECT_EQ(clip.process(-1.0f), -0.9f);
    EXPECT_EQ(clip.process(0.5f), 0.5f);
}

// The vector forms (the pair of channels, runs of samples) limit by a max and a mask: they must give the
// bits of process for inputs at and beyond the limits, signed zeros against the zero limits of knobs at
// 0, infinities and not-a-numbers, and with knob values outside 0..1 (which engines do not clamp) that
// put the lower limit above the upper one, where process gives the lower limit for every a up to the
// upper one.
TEST(ZunClip, PairAndBlockFormsGiveTheBitsOfProcessAtTheLimits)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float knobSettings[][3] = {{0.0f, 0.0f, 0.0f},  {0.0f, 0.5f, 0.25f}, {1.0f, 0.5f, 1.0f},
                                     {0.0f, -0.5f, 0.2f}, {0.3f, 0.4f, -0.6f}, {0.0f, -0.0f, -0.0f}};
    const float inputs[] = {0.0f,    -0.0f, 0.25f, -0.5f, 0.2f,   0.5f, -0.2f, 0.6f, -0.6f, 1e-45f,
                            -1e-45f, 3.0f,  -3.0f, 1e30f, -1e30f, inf,  -inf,  nan,  -nan};
    for (const auto& knobs : knobSettings)
    {
        zunClip left, right, alone;
        for (int k = 0; k < 3; ++k)
        {
            left.setKnob(k, knobs[k]);
            right.setKnob(k, knobs[k]);
            alone.setKnob(k, knobs[k]);
        }
        for (float l : inputs)
            for (float r : inputs)
            {
                const kqsp_simd::f32x4 y = left.processPair(right, kqsp_simd::make4(l, r, 0.0f, 0.0f));
                float block[3] = {l, r, l};
                left.processBlock(block, 3);
                alignas(16) float lanes[4];
                kqsp_simd::store4(lanes, y);
                const std::uint32_t wantLeft = std::bit_cast<std::uint32_t>(alone.process(l));
                const std::uint32_t wantRight = std::bit_cast<std::uint32_t>(alone.process(r));
                EXPECT_EQ(std::bit_cast<std::uint32_t>(lanes[0]), wantLeft)
                    << knobs[1] << " " << knobs[2] << " " << l;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(lanes[1]), wantRight)
                    << knobs[1] << " " << knobs[2] << " " << r;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(block[0]), wantLeft)
                    << knobs[1] << " " << knobs[2] << " " << l;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(block[1]), wantRight)
                    << knobs[1] << " " << knobs[2] << " " << r;
            }
    }
}
} // namespace
