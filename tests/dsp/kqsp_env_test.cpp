/*
 * Checks an envelope follower through its messages and its public fields. Each test sets times in
 * seconds, compares the coefficients derived from them with an independent formula, then steps
 * process and compares the value it leaves in getValue. The follower works from its own sample
 * rate, so the tests also move the process-wide rate and expect no effect.
 */
#include "dsp/kqsp_env.h"

#include "dsp/kqsp_system_rate.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
// Computed in double and rounded once at the end: 0.001 s at 44100 Hz is 44.1 samples, so exp(-1 /
// 44.1) ≈ 0.97758.
float coefficientFor(double seconds, double rateHz)
{
    return static_cast<float>(std::exp(-1.0 / (seconds * rateHz)));
}

class KqspEnv : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kqsp_setSystemSampleRate(44100.0f);
        env.init();
    }
    // The rate record is shared by the whole process, so a test that changes it must not leave it
    // changed for the next.
    void TearDown() override { kqsp_setSystemSampleRate(44100.0f); }

    kqsp_env env;
};

TEST_F(KqspEnv, InitSetsOneMillisecondBothWays)
{
    EXPECT_EQ(env.getValue(), 0.0f);
    EXPECT_EQ(env.lastInput, 0.0f);
    EXPECT_EQ(env.attackSeconds, 0.001f);
    EXPECT_EQ(env.releaseSeconds, 0.001f);
    EXPECT_NEAR(env.attackCoefficient, coefficientFor(0.001, 44100.0), 1e-7f);
    EXPECT_EQ(env.releaseCoefficient, env.attackCoefficient);
    EXPECT_EQ(env.attackComplement, 1.0f - env.attackCoefficient);
}

TEST_F(KqspEnv, RisingInputFollowsWithAttackAndFallingWithRelease)
{
    env.set(kqsp_env::kMsgAttackTime, 0.01f);
    env.set(kqsp_env::kMsgReleaseTime, 0.002f);
    const float attack = env.attackCoefficient;
    const float release = env.releaseCoefficient;
    EXPECT_NEAR(attack, coefficientFor(0.01, 44100.0), 1e-7f);
    EXPECT_NEAR(release, coefficientFor(0.002, 44100.0), 1e-7f);
    EXPECT_EQ(env.releaseComplement, 1.0f - release);

    // The old value is 0, below the input, so attack applies: 1 - 0.99773 ≈ 0.00227. The
    // comparison is exact, so the order of the float operations counts.
    EXPECT_EQ(env.process(1.0f), 1.0f + (0.0f - 1.0f) * attack);
    const float risen = env.getValue();
    EXPECT_EQ(env.process(0.0f), 0.0f + (risen - 0.0f) * release);
    EXPECT_EQ(env.lastInput, 0.0f);
}

// The frame's meters: stepped every 32 samples with times divided by 32.
TEST_F(KqspEnv, MeterTimesJumpToAPeakAndFallWithAHundredMillisecondConstant)
{
    // This attack lasts about 0.014 steps, so its coefficient is about 3e-32 and vanishes in
    // rounding: one step lands on 0.8 exactly.
    env.set(kqsp_env::kMsgAttackTime, 3.125e-7f);
    env.set(kqsp_env::kMsgReleaseTime, 0.003125f);
    EXPECT_EQ(env.process(0.8f), 0.8f);
    const int ticksPer100Ms = 138; // 0.1 s × 44100 / 32 ≈ 137.8
    for (int tick = 0; tick < ticksPer100Ms; ++tick)
        env.process(0.0f);
    EXPECT_NEAR(env.getValue(), 0.8 * std::exp(-138.0 / 137.8125), 1e-4);
}

TEST_F(KqspEnv, SetSampleRateRecomputesFromTheStoredTimesAtItsOwnRate)
{
    env.set(kqsp_env::kMsgAttackTime, 0.01f);
    env.setSampleRate(96000.0f);
    EXPECT_NEAR(env.attackCoefficient, coefficientFor(0.01, 96000.0), 1e-7f);
    // The release time was never set here, so this uses the 1 ms stored by init.
    EXPECT_NEAR(env.releaseCoefficient, coefficientFor(0.001, 96000.0), 1e-7f);
    EXPECT_EQ(env.attackSeconds, 0.01f);
}

// Another instance's rate reaches the process-wide record; a follower keeps its own.
TEST_F(KqspEnv, TheSystemRecordNeverChangesAFollowersCoefficients)
{
    kqsp_setSystemSampleRate(96000.0f);
    kqsp_env fresh;
    fresh.init();
    fresh.set(kqsp_env::kMsgAttackTime, 0.01f);
    EXPECT_NEAR(fresh.attackCoefficient, coefficientFor(0.01, 44100.0), 1e-7f);
    // A recomputation is where a changed system rate could slip in, hence the same check before
    // and after it.
    fresh.update();
    EXPECT_NEAR(fresh.attackCoefficient, coefficientFor(0.01, 44100.0), 1e-7f);
    EXPECT_NEAR(fresh.releaseCoefficient, coefficientFor(0.001, 44100.0), 1e-7f);
}

TEST_F(KqspEnv, LastInputMessageStoresTheValueOnly)
{
    env.set(kqsp_env::kMsgLastInput, 0.25f);
    EXPECT_EQ(env.lastInput, 0.25f);
    EXPECT_EQ(env.getValue(), 0.0f);
    const float attack = env.attackCoefficient;
    // A message number that must leave the follower as it was.
    env.set(532, 5.0f);
    EXPECT_EQ(env.attackCoefficient, attack);
    EXPECT_EQ(env.lastInput, 0.25f);
}
} // namespace
