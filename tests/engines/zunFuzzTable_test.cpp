#include "engines/zunFuzzTable.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>

namespace
{
struct Row
{
    int index;
    float value;
};

// The rows the curve is fixed at.
constexpr Row kRows[] = {
    {0, -0.988682f},   {32, -0.939727f},  {64, -0.876845f},  {96, -0.799950f},  {128, -0.705182f},
    {160, -0.585544f}, {192, -0.431714f}, {224, -0.231045f}, {250, -0.034800f}, {251, -0.026929f},
    {252, -0.019058f}, {253, -0.011187f}, {254, -0.003420f}, {255, 0.000000f},  {256, 0.001333f},
    {257, 0.002665f},  {258, 0.003998f},  {259, 0.010531f},  {260, 0.018365f},  {261, 0.026198f},
    {262, 0.034032f},  {288, 0.236449f},  {320, 0.448938f},  {352, 0.606625f},  {384, 0.722957f},
    {416, 0.812374f},  {448, 0.882956f},  {480, 0.940057f},  {510, 0.980730f},  {511, 0.980730f},
};

TEST(ZunFuzzTable, PassesExactlyThroughEveryGivenRow)
{
    for (const Row& row : kRows)
        EXPECT_EQ(zunFuzzTable[row.index], row.value) << row.index;
}

TEST(ZunFuzzTable, CentreIsPositiveZeroAndTheTopIsFlat)
{
    EXPECT_EQ(std::bit_cast<std::uint32_t>(zunFuzzTable[255]), 0u);
    EXPECT_EQ(zunFuzzTable[510], zunFuzzTable[511]);
}

TEST(ZunFuzzTable, RisesStrictlyUpToTheFlatTop)
{
    for (int i = 0; i + 1 < kFuzzTableSize - 1; ++i)
        EXPECT_LT(zunFuzzTable[i], zunFuzzTable[i + 1]) << i;
}

// Between the rows the curve bends smoothly: no step is more than twice its neighbour's, except in the
// dead zone around the centre, where the rows themselves make the steps uneven.
TEST(ZunFuzzTable, StepsChangeSmoothlyOutsideTheDeadZone)
{
    for (int i = 1; i + 1 < kFuzzTableSize - 2; ++i)
    {
        if (i >= 248 && i <= 262) continue;
        const float before = zunFuzzTable[i] - zunFuzzTable[i - 1];
        const float after = zunFuzzTable[i + 1] - zunFuzzTable[i];
        EXPECT_LT(after, 2.0f * before) << i;
        EXPECT_LT(before, 2.0f * after) << i;
    }
}

TEST(ZunFuzzTable, DeadZoneStepsStayUneven)
{
    // Fine steps just above the centre, coarse ones on either side.
    const float fine = zunFuzzTable[256] - zunFuzzTable[255];
    const float coarse = zunFuzzTable[260] - zunFuzzTable[259];
    EXPECT_LT(fine, coarse / 5.0f);
    EXPECT_LT(zunFuzzTable[255] - zunFuzzTable[254], zunFuzzTable[254] - zunFuzzTable[253]);
}
} // namespace
