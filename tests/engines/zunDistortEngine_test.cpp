#include "engines/zunDistortEngine.h"
#include "engines/zunEngineFactory.h"
#include "engines/zunEngineTable.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

// The frame runs engines a run at a time: processBlock must give, sample for sample and bit for bit,
// what process gives one call at a time, for every type, knob setting and odd input, in runs of any
// length (the vector steps and their scalar tails).
TEST(ZunDistortEngine, ProcessBlockGivesTheSameSamplesAsProcessForEveryType)
{
    std::mt19937 random(9);
    std::uniform_real_distribution<float> noise(-3.0f, 3.0f);
    std::vector<float> input(4000);
    for (float& x : input)
        x = noise(random);
    const float specials[] = {0.0f,
                              -0.0f,
                              1e-30f,
                              -1e-38f,
                              1e-45f,
                              0.333333f,
                              -0.666666f,
                              1.0f,
                              -1.0f,
                              1e30f,
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()};
    for (size_t i = 0; i < std::size(specials); ++i)
        input[100 + 7 * i] = specials[i];
    const float knobSettings[][3] = {
        {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, {1.0f, 1.0f, 1.0f}, {0.9f, 0.2f, 0.7f}};
    for (int type = 0; type < kNumEngineTypes; ++type)
        for (const auto& knobs : knobSettings)
        {
            auto single = zunMakeEngine(type);
            auto block = zunMakeEngine(type);
            for (int k = 0; k < 3; ++k)
            {
                single->setKnob(k, knobs[k]);
                block->setKnob(k, knobs[k]);
            }
            std::vector<float> blockOut = input;
            size_t done = 0;
            for (int run = 1; done < blockOut.size(); run = run % 33 + 1)
            {
                const int n = static_cast<int>(std::min<size_t>(run, blockOut.size() - done));
                block->processBlock(blockOut.data() + done, n);
                done += n;
            }
            for (size_t i = 0; i < input.size(); ++i)
            {
                const float expected = single->process(input[i]);
                if (std::isnan(expected))
                {
                    // Which not-a-number an operation passes on depends on the compiler's operand order.
                    ASSERT_TRUE(std::isnan(blockOut[i])) << "type " << type << " sample " << i;
                    continue;
                }
                ASSERT_EQ(std::bit_cast<uint32_t>(expected), std::bit_cast<uint32_t>(blockOut[i]))
                    << "type " << type << " knobs " << knobs[0] << " " << knobs[1] << " " << knobs[2]
                    << " sample " << i << " input " << input[i];
            }
        }
}

// processPair on the same band's engines of both channels gives what process gives each, for every type
// (the pair shares one vector step, each lane with its own engine's knobs); odd inputs now and then on
// either channel.
TEST(ZunDistortEngine, ProcessPairGivesTheSameSamplesAsProcessOnEachChannel)
{
    std::mt19937 random(10);
    std::uniform_real_distribution<float> noise(-2.0f, 2.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // The shapers' breakpoints, the limits, and not-a-numbers of both signs, quiet and signalling.
    const float specials[] = {0.0f,
                              -0.0f,
                              1e-45f,
                              0.333333f,
                              -0.666666f,
                              0.39685f,
                              -0.7631f,
                              1.0f,
                              -1.0f,
                              1e30f,
                              inf,
                              -inf,
                              std::numeric_limits<float>::quiet_NaN(),
                              std::bit_cast<float>(std::uint32_t{0xffc00000}),
                              std::bit_cast<float>(std::uint32_t{0x7fa00001})};
    const auto expectSame = [](float want, float got, int type, int i)
    {
        if (std::isnan(want))
            ASSERT_TRUE(std::isnan(got)) << type << " " << i;
        else
            ASSERT_EQ(std::bit_cast<uint32_t>(want), std::bit_cast<uint32_t>(got)) << type << " " << i;
    };
    for (int leftType = 0; leftType < kNumEngineTypes; ++leftType)
        for (int rightType : {leftType})
        {
            auto left = zunMakeEngine(leftType), right = zunMakeEngine(rightType);
            auto leftAlone = zunMakeEngine(leftType), rightAlone = zunMakeEngine(rightType);
            for (int k = 0; k < 3; ++k)
            {
                left->setKnob(k, 0.3f * k + 0.2f);
                leftAlone->setKnob(k, 0.3f * k + 0.2f);
                right->setKnob(k, 0.1f * k + 0.6f);
                rightAlone->setKnob(k, 0.1f * k + 0.6f);
            }
            for (int i = 0; i < 2000; ++i)
            {
                float l = noise(random), r = noise(random);
                if (i % 37 == 0) l = specials[(i / 37) % std::size(specials)];
                if (i % 41 == 0) r = specials[(i / 41) % std::size(specials)];
                const float wantLeft = leftAlone->process(l), wantRight = rightAlone->process(r);
                const kqsp_simd::f32x4 pair = left->processPair(*right, kqsp_simd::make4(l, r, 0.0f, 0.0f));
                l = kqsp_simd::first(pair);
                r = kqsp_simd::first(kqsp_simd::shuffle<1, 1, 1, 1>(pair, pair));
                expectSame(wantLeft, l, leftType, i);
                expectSame(wantRight, r, rightType, i);
            }
        }
}
