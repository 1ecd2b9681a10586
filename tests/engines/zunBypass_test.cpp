/*
 * Runs floats through the bypass engine by its base-class reference, with knobs 0 to 2 at 1, and
 * expects each back unchanged.
 */
#include "engines/zunBypass.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>

TEST(ZunBypass, PassesEveryBitPatternUnchangedWhateverTheKnobs)
{
    zunBypass bypass;
    zunDistortEngine& engine = bypass;
    for (int knob = 0; knob < 3; ++knob)
        engine.setKnob(knob, 1.0f);
    // Compared as integers because float equality would accept -0 for 0 and reject even an
    // unchanged not-a-number (0x7fc00001).
    for (std::uint32_t bits :
         {0x00000000u, 0x80000000u, 0x00000001u, 0x3f800000u, 0xc2c80000u, 0x7f800000u, 0x7fc00001u})
        EXPECT_EQ(std::bit_cast<std::uint32_t>(engine.process(std::bit_cast<float>(bits))), bits);
    EXPECT_EQ(engine.typeId(), 0);
}
