#include "engines/zunAM.h"

#include "dsp/kqsp_system_rate.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace
{
float signal(int n)
{
    return 0.7f * static_cast<float>(std::sin(0.031 * n));
}

class ZunAM : public ::testing::Test
{
protected:
    void SetUp() override { kqsp_setSystemSampleRate(44100.0f); }
    void TearDown() override { kqsp_setSystemSampleRate(44100.0f); }

    // Sign changes of the modulator over the given number of samples.
    static int modulatorCrossings(zunAM& am, int samples)
    {
        int crossings = 0;
        float previous = 0.0f;
        for (int n = 0; n < samples; ++n)
        {
            am.process(1.0f);
            const float m = am.getLastModulator();
            if ((m < 0.0f) != (previous < 0.0f)) ++crossings;
            previous = m;
        }
        return crossings;
    }
};

// The other knobs are set away from zero, so the modulator is running and driven into its limits;
// only the amount may decide that nothing of it reaches the output.
TEST_F(ZunAM, AmountZeroPassesTheBandBitForBit)
{
    zunAM am;
    am.setKnob(kEngineKnob1, 0.0f);
    am.setKnob(kEngineKnob2, 0.37f);
    am.setKnob(kEngineKnob3, 1.0f);
    for (int n = 0; n < 2000; ++n)
    {
        const float x = signal(n);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(am.process(x)), std::bit_cast<std::uint32_t>(x)) << n;
    }
}

TEST_F(ZunAM, AmountOneMultipliesByThe40HzSine)
{
    zunAM am;
    am.setKnob(kEngineKnob1, 1.0f);
    am.setKnob(kEngineKnob2, 0.0f);
    am.setKnob(kEngineKnob3, 0.0f);
    EXPECT_EQ(am.getOscillator().frequency, 40.0f);
    EXPECT_NEAR(am.getOscillator().increment, 40.0 * 512.0 / 44100.0, 1e-7);

    // The reference advances once per sample, in step with the engine, and a shape gain of 1
    // leaves the sine unlimited. That makes exact equality possible.
    kqsp_osc reference;
    reference.init();
    reference.set(kqsp_osc::kMsgFrequency, 40.0f);
    for (int n = 0; n < 2000; ++n)
    {
        const float x = signal(n);
        ASSERT_EQ(am.process(x), reference.tick() * x) << n;
    }
}

// With an input of 1 the output is the gain itself, which at half amount swings between 0 and 1
// and never turns negative.
TEST_F(ZunAM, HalfAmountModulatesAroundHalfTheBand)
{
    zunAM am;
    am.setKnob(kEngineKnob1, 0.5f);
    am.setKnob(kEngineKnob2, 0.0f);
    for (int n = 0; n < 2000; ++n)
    {
        const float y = am.process(1.0f);
        EXPECT_NEAR(y, 0.5f * am.getLastModulator() + 0.5f, 1e-6f) << n;
    }
}

TEST_F(ZunAM, ShapeGainDrivesTheSineIntoTheLimits)
{
    zunAM am;
    am.setKnob(kEngineKnob2, 0.0f);
    am.setKnob(kEngineKnob3, 1.0f);
    // The gain is 1 + 2 × knob, so the full knob gives 3. Limited samples equal 1.0f exactly,
    // which lets the loop below count them with ==.
    EXPECT_EQ(am.getShapeGain(), 3.0f);
    int atCeiling = 0;
    for (int n = 0; n < 1103; ++n) // one 40 Hz cycle
    {
        am.process(1.0f);
        const float m = am.getLastModulator();
        ASSERT_LE(m, 1.0f);
        ASSERT_GE(m, -1.0f);
        atCeiling += m == 1.0f;
    }
    // 3 sin ≥ 1 for about 78 % of each half cycle.
    EXPECT_NEAR(atCeiling / 1103.0, 0.39, 0.02);
}

// The knob maps to 40 + 800 × knob. One second of samples holds hz cycles and so about 2 × hz sign
// changes; the tolerance of 2 covers a crossing gained or lost at either end.
TEST_F(ZunAM, FrequencyKnobSpans40To840Hz)
{
    for (auto [knob, hz] : {std::pair{0.0f, 40.0f}, std::pair{0.5f, 440.0f}, std::pair{1.0f, 840.0f}})
    {
        zunAM am;
        am.setKnob(kEngineKnob2, knob);
        EXPECT_EQ(am.getOscillator().frequency, hz);
        EXPECT_NEAR(modulatorCrossings(am, 44100), 2.0 * hz, 2.0) << knob;
    }
}

// The oscillator keeps its step when the global rate changes, so the engine's own setter has to
// derive it again: 440 × 512 / 44100 = 5.108 becomes 2.347. The global rate is set first, so both
// rates agree at that moment.
TEST_F(ZunAM, KeepsItsFrequencyInHertzWhenTheSampleRateChanges)
{
    zunAM am;
    am.setKnob(kEngineKnob2, 0.5f); // 440 Hz at 44100
    kqsp_setSystemSampleRate(96000.0f);
    am.setSampleRate(96000.0f);
    EXPECT_EQ(am.getSampleRate(), 96000.0f);
    EXPECT_NEAR(am.getOscillator().increment, 440.0 * 512.0 / 96000.0, 1e-6);
    EXPECT_NEAR(modulatorCrossings(am, 96000), 880.0, 2.0);
}

// Instances in one process run at rates of their own: the knob tunes at the engine's rate, whatever
// rate another instance last put into the process-wide record.
TEST_F(ZunAM, FrequencyKnobTunesAtTheEnginesOwnRateNotTheSystemRecord)
{
    zunAM am; // 44100 Hz
    kqsp_setSystemSampleRate(96000.0f);
    am.setKnob(kEngineKnob2, 0.5f);
    EXPECT_EQ(am.getOscillator().increment, 440.0f * 512.0f * (1.0f / 44100.0f));
    EXPECT_NEAR(modulatorCrossings(am, 44100), 880.0, 2.0);
}

TEST_F(ZunAM, ConstructionIsASilentModulatorAndNoDepth)
{
    zunAM am;
    EXPECT_EQ(am.getOscillator().frequency, 0.0f);
    EXPECT_EQ(am.getShapeGain(), 1.0f);
    EXPECT_EQ(am.process(0.5f), 0.5f);
    EXPECT_EQ(am.getLastModulator(), 0.0f);
}
// A block ends where the same samples one at a time end: the last modulator, the oscillator's phase and
// last output, for runs that end on a four-sample step and runs with a tail, the limits in play.
TEST_F(ZunAM, ProcessBlockLeavesTheStateProcessLeaves)
{
    for (int count : {4, 7, 32, 33})
    {
        zunAM single, block;
        for (zunAM* am : {&single, &block})
        {
            am->setKnob(kEngineKnob1, 0.8f);
            am->setKnob(kEngineKnob2, 0.6f);
            am->setKnob(kEngineKnob3, 0.7f); // shape gain 2.4: the sine runs into both limits
        }
        std::vector<float> samples(count);
        for (int run = 0; run < 40; ++run)
        {
            for (int i = 0; i < count; ++i)
            {
                samples[i] = signal(run * count + i);
                single.process(samples[i]);
            }
            block.processBlock(samples.data(), count);
            ASSERT_EQ(block.getLastModulator(), single.getLastModulator()) << count << " " << run;
            ASSERT_EQ(block.getOscillator().phase, single.getOscillator().phase) << count << " " << run;
            ASSERT_EQ(block.getOscillator().lastOutput, single.getOscillator().lastOutput)
                << count << " " << run;
        }
    }
}
} // namespace
