#include "tests/tools/zunProgramLevels.h"

#include "params/zunFactoryPrograms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
TEST(ZunProgramLevels, ReferenceNoiseHasItsLevel)
{
    const std::vector<float> noise = zunPinkNoise(44100, 1, kReferenceLevelDb);
    double sum = 0.0;
    for (float s : noise)
        sum += static_cast<double>(s) * s;
    EXPECT_NEAR(10.0 * std::log10(sum / noise.size()), kReferenceLevelDb, 1e-3);
}

class DesignedProgram : public ::testing::TestWithParam<int>
{
};

TEST_P(DesignedProgram, LevelOnTheReferenceInputIsInsideTheWindow)
{
    const int program = GetParam();
    const zunProgramLevel level = zunMeasureProgram(program);
    EXPECT_GE(level.rmsDb, kQuietestProgramDb) << zunFactoryPrograms[program].name;
    EXPECT_LE(level.rmsDb, kLoudestProgramDb) << zunFactoryPrograms[program].name;
    EXPECT_LE(level.clippedFraction, kMostClippedFraction) << zunFactoryPrograms[program].name;
}

std::vector<int> designedPrograms()
{
    std::vector<int> programs;
    for (int p = 0; p < kNumFactoryPrograms; ++p)
        if (!zunIsGivenProgram(p)) programs.push_back(p);
    return programs;
}

INSTANTIATE_TEST_SUITE_P(FiftySix, DesignedProgram, ::testing::ValuesIn(designedPrograms()));

TEST(ZunProgramLevels, FiftySixProgramsAreDesignedAndEightGiven)
{
    EXPECT_EQ(designedPrograms().size(), 56u);
}
} // namespace
