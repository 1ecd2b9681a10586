/*
 * Checks the global sample rate and the three values derived from it, which one setter call
 * replaces together. The fixture puts 44100 back for later tests.
 */
#include "dsp/kqsp_system_rate.h"

#include <gtest/gtest.h>

namespace
{
class KqspSystemRate : public ::testing::Test
{
protected:
    void TearDown() override { kqsp_setSystemSampleRate(44100.0f); }
};

// The comparisons are exact, so the way each form is computed matters: (1 / rate) × 0.001 can
// differ in the last bit from 1 / (rate × 1000).
TEST_F(KqspSystemRate, SetStoresRateInverseAndTheirPerMillisecondForms)
{
    for (float rate : {48000.0f, 96000.0f, 22050.0f, 44100.0f})
    {
        kqsp_setSystemSampleRate(rate);
        EXPECT_EQ(kqsp_systemSampleRate(), rate);
        EXPECT_EQ(kqsp_systemInverseSampleRate(), 1.0f / rate);
        EXPECT_EQ(kqsp_systemSampleRatePerMs(), rate * 0.001f);
        EXPECT_EQ(kqsp_systemInverseSampleRatePerMs(), (1.0f / rate) * 0.001f);
    }
}

TEST_F(KqspSystemRate, HoldsTheLastRateAnyCallerApplied)
{
    kqsp_setSystemSampleRate(48000.0f);
    kqsp_setSystemSampleRate(88200.0f);
    EXPECT_EQ(kqsp_systemSampleRate(), 88200.0f);
    EXPECT_FLOAT_EQ(kqsp_systemSampleRatePerMs(), 88.2f);
}
} // namespace
