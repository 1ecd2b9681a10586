/*
 * Feeds sample blocks to a scrolling trace and checks which samples become points, the row each
 * lands on and the line drawn through them. A view 20 rows high gives a scale of 10 rows per unit,
 * so a sample of 1 lies on the top row 20 and a sample of 0 on row 30. Points fill the columns
 * from the left until there is one per column.
 */
#include "controls/CDrawBuffer.h"

#include "ControlHarness.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace
{
constexpr CColor green{0, 255, 0, 255};
const CRect bufferRect(10, 20, 18, 40); // 8 columns, 20 rows: scale 10

TEST(CDrawBuffer, KeepsEveryNthSampleAcrossBlocksAtTopPlusOneMinusSampleTimesScale)
{
    CDrawBuffer buffer(bufferRect, green);
    buffer.setDecimation(3);
    const float first[] = {1.0f, 9.0f, 9.0f, 0.0f, 9.0f};
    // The count of skipped samples runs on across blocks: samples 0, 3, 6 and 9 are kept, that is
    // 1.0 and 0.0 from the first block, then -1.0 and 0.5 from this one.
    const float second[] = {9.0f, -1.0f, 9.0f, 9.0f, 0.5f};
    buffer.addSamples(first, 5);
    buffer.addSamples(second, 5);
    ASSERT_EQ(buffer.getPointCount(), 4);
    const float expected[] = {20.0f, 30.0f, 40.0f, 25.0f};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(buffer.getPointY(i), expected[i]) << i;
}

TEST(CDrawBuffer, RingKeepsTheNewestPointsOnePerColumn)
{
    CDrawBuffer buffer(bufferRect, green);
    buffer.setDecimation(0); // counts as 1
    EXPECT_EQ(buffer.getDecimation(), 1);
    std::vector<float> ramp;
    for (int32_t i = 0; i < 11; ++i)
        ramp.push_back(0.1f * static_cast<float>(i) - 0.5f);
    buffer.addSamples(ramp.data(), static_cast<int32_t>(ramp.size()));
    // A null block or a count of 0 adds no point.
    buffer.addSamples(nullptr, 4);
    buffer.addSamples(ramp.data(), 0);
    ASSERT_EQ(buffer.getPointCount(), 8);
    // Eleven samples for 8 columns drop the oldest three, so point 0 is ramp[3], about -0.2, at
    // row 32.
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(buffer.getPointY(i), 20.0f + (1.0f - ramp[static_cast<size_t>(i + 3)]) * 10.0f);
}

TEST(CDrawBuffer, DrawsAConnectedLineWithinTheView)
{
    CDrawBuffer buffer(bufferRect, green);
    // 5.0 would lie at row -20, so it is limited to the top row; NaN is drawn there too.
    const float samples[] = {1.0f, 0.0f, 5.0f, std::numeric_limits<float>::quiet_NaN()};
    buffer.addSamples(samples, 4);
    EXPECT_TRUE(buffer.isDirty());
    ControlCanvas canvas(30, 50);
    buffer.draw(*canvas.context);
    EXPECT_FALSE(buffer.isDirty());
    // Column 10: the point at row 20; column 11 joins 20 to 30; columns 12 and 13 lie on the top row.
    auto lit = [&](int32_t x, int32_t y) { return canvas.at(x, y) == green; };
    EXPECT_TRUE(lit(10, 20));
    EXPECT_FALSE(lit(10, 21));
    for (int32_t y = 20; y <= 30; ++y)
        EXPECT_TRUE(lit(11, y)) << y;
    EXPECT_FALSE(lit(11, 31));
    EXPECT_TRUE(lit(12, 20));
    EXPECT_TRUE(lit(13, 20));
    EXPECT_FALSE(lit(14, 20)); // no point there yet
    EXPECT_FALSE(lit(12, 19)); // nothing above the view
}
} // namespace
