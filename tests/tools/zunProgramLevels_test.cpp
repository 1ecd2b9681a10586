/*
 * Measures every designed factory program and holds the results against the limits in the header.
 * designedPrograms() leaves out the given programs and feeds two parameterised suites: one checks
 * level, clipping and mean on the reference noise and then the mean on the demo signal, the other
 * checks the peak on silence in stereo and mono form. The plain tests guard the measuring itself:
 * the noise must have its stated level, an idle render must give some output, and the program list
 * must have its full length.
 */
#include "tests/tools/zunProgramLevels.h"

#include "params/zunFactoryPrograms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace
{
TEST(ZunProgramLevels, ReferenceNoiseHasItsLevel)
{
    const std::vector<float> noise = zunPinkNoise(44100, 1, kReferenceLevelDb);
    double sum = 0.0;
    for (float s : noise)
        sum += static_cast<double>(s) * s;
    // The factor is 10, not 20, because sum / size is a mean square: -18 dB means a mean square
    // near 0.0158, an RMS near 0.126.
    EXPECT_NEAR(10.0 * std::log10(sum / noise.size()), kReferenceLevelDb, 1e-3);
}

class DesignedProgram : public ::testing::TestWithParam<int>
{
};

TEST_P(DesignedProgram, LevelOnTheReferenceInputIsInsideTheWindowWithoutAnOffset)
{
    const int program = GetParam();
    const zunProgramLevel level = zunMeasureProgram(program);
    EXPECT_GE(level.rmsDb, kQuietestProgramDb) << zunFactoryPrograms[program].name;
    EXPECT_LE(level.rmsDb, kLoudestProgramDb) << zunFactoryPrograms[program].name;
    EXPECT_LE(level.clippedFraction, kMostClippedFraction) << zunFactoryPrograms[program].name;
    EXPECT_LE(level.largestMean, kLargestPlayingMean)
        << zunFactoryPrograms[program].name << ": mean " << zunDbfs(level.largestMean) << " dBFS on noise";
    const double demoMean = zunMeasureDemoMean(program);
    EXPECT_LE(demoMean, kLargestPlayingMean)
        << zunFactoryPrograms[program].name << ": mean " << zunDbfs(demoMean) << " dBFS on the demo signal";
}

std::vector<int> designedPrograms()
{
    std::vector<int> programs;
    for (int p = 0; p < kNumFactoryPrograms; ++p)
        if (!zunIsGivenProgram(p)) programs.push_back(p);
    return programs;
}

INSTANTIATE_TEST_SUITE_P(FiftySix, DesignedProgram, ::testing::ValuesIn(designedPrograms()));

// The fuzz rests at a small offset on silent input; the gains after it must not lift that into a DC
// the musician hears as a thump at the transport's start and stop. Both processing forms.
class DesignedProgramOnSilence : public ::testing::TestWithParam<std::tuple<int, zunOutputForm>>
{
};

// Test names must be unique and free of spaces, so the case uses the program's number, not its
// name: program 3 in mono form becomes Program3Mono.
std::string silenceCaseName(const ::testing::TestParamInfo<DesignedProgramOnSilence::ParamType>& info)
{
    const int program = std::get<0>(info.param);
    const bool stereo = std::get<1>(info.param) == zunOutputForm::stereo;
    return "Program" + std::to_string(program) + (stereo ? "Stereo" : "Mono");
}

TEST_P(DesignedProgramOnSilence, OutputStaysBelowMinusSixtyDbfsOnceSettled)
{
    const auto [program, form] = GetParam();
    const double peak = zunMeasureIdle(program, form);
    EXPECT_LE(peak, kLoudestIdleOutput)
        << zunFactoryPrograms[program].name << ": " << zunDbfs(peak) << " dBFS";
}

// Every program is paired with both forms: 56 programs give 112 cases.
INSTANTIATE_TEST_SUITE_P(FiftySix, DesignedProgramOnSilence,
                         ::testing::Combine(::testing::ValuesIn(designedPrograms()),
                                            ::testing::Values(zunOutputForm::stereo, zunOutputForm::mono)),
                         silenceCaseName);

TEST(ZunProgramLevels, IdleMeasureSeesTheFuzzRestLevelInBothForms)
{
    // The fuzz's rest level on silence is small but not zero, so a render that never ran would show here.
    constexpr int kTripleFuzz = 21;
    // The bound is 0.0001 (-80 dBFS), a tenth of the idle limit.
    for (zunOutputForm form : {zunOutputForm::stereo, zunOutputForm::mono})
        EXPECT_GT(zunMeasureIdle(kTripleFuzz, form), kLoudestIdleOutput / 10.0);
}

TEST(ZunProgramLevels, FiftySixProgramsAreDesignedAndEightGiven)
{
    EXPECT_EQ(designedPrograms().size(), 56u);
}
} // namespace
