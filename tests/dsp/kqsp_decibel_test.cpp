/*
 * Holds the conversion from decibels to amplitude gain, 10^(dB / 20), to exact and rounded values.
 */
#include "dsp/kqsp_decibel.h"

#include <gtest/gtest.h>

TEST(KqspDecibel, WholeDecadesAreExact)
{
    EXPECT_EQ(kqsp_dbToGain(0.0f), 1.0f);
    EXPECT_EQ(kqsp_dbToGain(20.0f), 10.0f);
    EXPECT_EQ(kqsp_dbToGain(-20.0f), 0.1f);
    EXPECT_EQ(kqsp_dbToGain(40.0f), 100.0f);
}

TEST(KqspDecibel, SixDecibelsIsAboutDoubleTheAmplitude)
{
    // 10^(6 / 20) = 1.99526, slightly under 2.
    EXPECT_NEAR(kqsp_dbToGain(6.0f), 1.9952623f, 1e-7f);
    EXPECT_NEAR(kqsp_dbToGain(-6.0f), 0.5011872f, 1e-7f);
    EXPECT_NEAR(kqsp_dbToGain(12.0f), 3.98107f, 1e-5f);
}
