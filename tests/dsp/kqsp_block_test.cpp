/*
 * Checks the stored sample rate, the two fields derived from it and the pass-through process, each
 * test on a fresh block.
 */
#include "dsp/kqsp_block.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>

TEST(KqspBlock, StartsAt44100WithConsistentRateFields)
{
    kqsp_block block;
    EXPECT_EQ(block.getSampleRate(), 44100.0f);
    EXPECT_EQ(block.getInverseSampleRate(), 1.0f / 44100.0f);
    EXPECT_FLOAT_EQ(block.getSamplesPerMs(), 44.1f);
}

TEST(KqspBlock, ProcessPassesEveryBitPatternUnchanged)
{
    kqsp_block block;
    for (std::uint32_t bits : {0x00000000u, 0x80000000u, 0x00000001u, 0x3f800000u, 0xbf7fffffu, 0x7f7fffffu})
    {
        // Both sides are compared as integers because float equality would let 0x80000000 (-0)
        // come back as 0.
        const float x = std::bit_cast<float>(bits);
        block.reset();
        EXPECT_EQ(std::bit_cast<std::uint32_t>(block.process(x)), bits);
    }
}

TEST(KqspBlock, SetSampleRateStoresRateInverseAndPerMs)
{
    kqsp_block block;
    block.setSampleRate(96000.0f);
    EXPECT_EQ(block.getSampleRate(), 96000.0f);
    // The inverse must equal the float division to the last bit, while the per-millisecond value
    // may differ by 4 ulps.
    EXPECT_EQ(block.getInverseSampleRate(), 1.0f / 96000.0f);
    EXPECT_FLOAT_EQ(block.getSamplesPerMs(), 96.0f);
}
