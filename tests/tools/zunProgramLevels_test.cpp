#include "tests/tools/zunProgramLevels.h"

#include "params/zunFactoryPrograms.h"

#include <gtest/gtest.h>

#include <cmath>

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
    if (zunIsGivenProgram(program))
        GTEST_SKIP() << "values fixed from outside";
    const zunProgramLevel level = zunMeasureProgram(program);
    EXPECT_GE(level.rmsDb, kQuietestProgramDb) << zunFactoryPrograms[program].name;
    EXPECT_LE(level.rmsDb, kLoudestProgramDb) << zunFactoryPrograms[program].name;
    EXPECT_LE(level.clippedFraction, kMostClippedFraction) << zunFactoryPrograms[program].name;
}

INSTANTIATE_TEST_SUITE_P(All, DesignedProgram, ::testing::Range(0, kNumFactoryPrograms));
} // namespace
