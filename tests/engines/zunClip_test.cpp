#include "engines/zunClip.h"

#include <gtest/gtest.h>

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
                         ::testing::Values(ClipCase{0.0f, 0.0f, 0.0f, 0.5f, 0.0f},   // all knobs 0: silence
                                           ClipCase{0.0f, 0.0f, 0.0f, -0.5f, 0.0f},
                                           ClipCase{0.0f, 0.0f, 0.0f, 1.0f, 0.0f},
                                           ClipCase{1.0f, 0.5f, 1.0f, -0.2f, -0.5f}, // −2 limited to −0.5
                                           ClipCase{1.0f, 0.5f, 1.0f, 0.2f, 1.0f},
                                           ClipCase{1.0f, 0.5f, 1.0f, 0.05f, 0.5f},  // gain 10 below the limit
                                           ClipCase{0.5f, 1.0f, 0.3f, 0.1f, 0.3f},   // gain 5.5: 0.55 → 0.3
                                           ClipCase{0.5f, 1.0f, 0.3f, -0.1f, -0.55f}));

TEST(ZunClip, ConstructionLimitsAreNineTenths)
{
    zunClip clip;
    EXPECT_EQ(clip.getGain(), 1.0f);
    EXPECT_EQ(clip.process(1.0f), 0.9f);
    EXPECT_EQ(clip.process(-1.0f), -0.9f);
    EXPECT_EQ(clip.process(0.5f), 0.5f);
}
} // namespace
