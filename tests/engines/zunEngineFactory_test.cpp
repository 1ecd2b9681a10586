#include "engines/zunEngineFactory.h"

#include "engines/zunEngineTable.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

namespace
{
float signal(int n)
{
    return 0.8f * static_cast<float>(std::sin(0.05 * n));
}

class ZunEngineFactory : public ::testing::TestWithParam<int>
{
};

TEST_P(ZunEngineFactory, MakesTheEngineOfTheTableRow)
{
    const auto engine = zunMakeEngine(GetParam());
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->typeId(), GetParam()) << zunEngineType(GetParam()).name;
}

// The frame reads the first line of each engine it runs at every block, where the fields a block uses
// sit: a small engine must not straddle two lines.
TEST_P(ZunEngineFactory, PlacesTheEngineOnACacheLine)
{
    const auto engine = zunMakeEngine(GetParam());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(engine.get()) % 64, 0u) << zunEngineType(GetParam()).name;
}

// Knob indices outside 0..2 and the knobs the table marks inactive change nothing.
TEST_P(ZunEngineFactory, IgnoresUnusedKnobs)
{
    const auto reference = zunMakeEngine(GetParam());
    const auto probed = zunMakeEngine(GetParam());
    for (int knob : {-1, 3, 99})
        probed->setKnob(knob, 0.77f);
    for (int knob = 0; knob < 3; ++knob)
        if (!zunEngineType(GetParam()).knobActive[knob]) probed->setKnob(knob, 0.77f);
    for (int n = 0; n < 500; ++n)
    {
        const float x = signal(n);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(probed->process(x)),
                  std::bit_cast<std::uint32_t>(reference->process(x)))
            << zunEngineType(GetParam()).name << " sample " << n;
    }
}

// The frame hands every engine the host rate; the base fields follow it.
TEST_P(ZunEngineFactory, StoresTheSampleRateThroughTheBase)
{
    std::unique_ptr<kqsp_block> block = zunMakeEngine(GetParam());
    block->setSampleRate(48000.0f);
    EXPECT_EQ(block->getSampleRate(), 48000.0f);
    EXPECT_EQ(block->getInverseSampleRate(), 1.0f / 48000.0f);
}

INSTANTIATE_TEST_SUITE_P(AllTypes, ZunEngineFactory, ::testing::Range(0, kNumEngineTypes));

TEST(ZunEngineFactoryIds, OutsideTheTableGiveNoEngine)
{
    EXPECT_EQ(zunMakeEngine(-1), nullptr);
    EXPECT_EQ(zunMakeEngine(kNumEngineTypes), nullptr);
}
} // namespace
