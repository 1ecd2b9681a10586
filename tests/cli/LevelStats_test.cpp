/*
 * Feeds three synthetic channels to the level measurement and compares the results with values
 * known from theory.
 */
#include "host/cli/LevelStats.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

TEST(LevelStats, SineSquareAndSilenceGiveTheirKnownLevels)
{
    AudioBuffer audio;
    audio.channels.assign(3, std::vector<float>(4800));
    for (std::size_t i = 0; i < 4800; ++i)
    {
        // Amplitude 0.5 gives 20 * log10(0.5) = -6.02 dB; 4800 samples hold 100 whole periods of
        // 48, so no partial period disturbs the RMS.
        audio.channels[0][i] =
            0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 48.0));
        audio.channels[1][i] = i % 2 ? 1.0f : -1.0f;
        audio.channels[2][i] = 0.0f;
    }
    const auto levels = LevelStats::measure(audio);
    EXPECT_NEAR(levels[0].peakDbfs, -6.0206, 1e-3);
    EXPECT_NEAR(levels[0].rmsDbfs, -9.0309, 1e-3); // a sine's RMS lies 3.01 dB below its peak
    EXPECT_EQ(levels[0].limitShare, 0.0);
    EXPECT_EQ(levels[1].peakDbfs, 0.0);
    EXPECT_EQ(levels[1].limitShare, 1.0);
    // Silence has no finite level: the logarithm of zero is minus infinity.
    EXPECT_TRUE(std::isinf(levels[2].rmsDbfs));
    EXPECT_EQ(LevelStats::formatDbfs(levels[2].peakDbfs), "-inf dBFS");
    EXPECT_EQ(LevelStats::formatDbfs(levels[0].peakDbfs), "-6.0 dBFS");
}
