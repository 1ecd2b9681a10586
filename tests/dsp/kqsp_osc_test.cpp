/*
 * Checks a table oscillator of 512 entries per cycle. Messages set the frequency, phase, polarity
 * and waveform; the last two rebuild the table. Each tick first advances the phase by the
 * increment, wraps it into 0 up to 512, then interpolates between two neighbouring entries. Ticks
 * read either the oscillator's own table or one shared sine, and the later tests check that this
 * choice follows what the table holds, also through copies.
 */
#include "dsp/kqsp_osc.h"

#include "dsp/kqsp_system_rate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace
{
class KqspOsc : public ::testing::Test
{
protected:
    // The rate comes before any frequency message, because the oscillator reads the process-wide
    // record when such a message arrives.
    void SetUp() override
    {
        kqsp_setSystemSampleRate(44100.0f);
        osc.init();
    }
    void TearDown() override { kqsp_setSystemSampleRate(44100.0f); }

    kqsp_osc osc;
};

TEST_F(KqspOsc, InitGivesAStillUprightSine)
{
    EXPECT_EQ(osc.frequency, 0.0f);
    EXPECT_EQ(osc.phase, 0.0f);
    EXPECT_EQ(osc.increment, 0.0f);
    EXPECT_EQ(osc.polarity, 1.0f);
    EXPECT_EQ(osc.waveform, 0);
    EXPECT_EQ(osc.lastOutput, 0.0f);
}

// The second quarter mirrors about position 127.5, so the peak value stands twice, at 127 and 128,
// and the second half is the first negated. Entry 384 is therefore -table[128], which is
// -table[127].
TEST_F(KqspOsc, SineTableMirrorsTheStoredQuarterWave)
{
    EXPECT_EQ(osc.table[0], 0.0f);
    EXPECT_EQ(osc.table[1], 0.012272f);
    EXPECT_EQ(osc.table[64], 0.707107f);
    EXPECT_EQ(osc.table[127], 0.999925f);
    EXPECT_EQ(osc.table[128], 0.999925f);
    EXPECT_EQ(osc.table[255], 0.0f);
    EXPECT_EQ(osc.table[384], -0.999925f);
    for (int i = 128; i < 256; ++i)
        EXPECT_EQ(osc.table[i], osc.table[255 - i]) << i;
    for (int i = 256; i < 512; ++i)
        EXPECT_EQ(osc.table[i], -osc.table[i - 256]) << i;
}

TEST_F(KqspOsc, FrequencyOf441HzAt44100AdvancesAHairBelow512PerHundredTicks)
{
    osc.set(kqsp_osc::kMsgFrequency, 441.0f);
    EXPECT_EQ(osc.frequency, 441.0f);
    // 441 × 512 / 44100 = 5.12 positions per tick. The nearest float lies just below that, so a
    // hundred steps stop just short of 512 instead of wrapping.
    EXPECT_EQ(osc.increment, 5.12f);
    EXPECT_LT(static_cast<double>(osc.increment), 5.12);
    float previous = osc.phase;
    for (int tick = 1; tick <= 100; ++tick)
    {
        osc.tick();
        ASSERT_GT(osc.phase, previous) << "wrapped early at tick " << tick;
        previous = osc.phase;
    }
    EXPECT_NEAR(osc.phase, 512.0f, 1e-3f);
    osc.tick();
    EXPECT_LT(osc.phase, osc.increment); // the first wrap comes at tick 101
}

TEST_F(KqspOsc, FrequencyReadsTheSystemRateWhenSetOnly)
{
    kqsp_setSystemSampleRate(48000.0f);
    osc.set(kqsp_osc::kMsgFrequency, 441.0f);
    const float at48k = osc.increment;
    // 441 × 512 / 48000 = 4.704. Changing the rate afterwards leaves this step alone until another
    // frequency message.
    EXPECT_NEAR(at48k, 441.0 * 512.0 / 48000.0, 1e-5);
    kqsp_setSystemSampleRate(44100.0f);
    EXPECT_EQ(osc.increment, at48k);
}

TEST_F(KqspOsc, FrequencyAboveTheSampleRateStepsModuloTheTableAndStaysInside)
{
    // 661.5 Hz at 441 Hz is one and a half cycles per sample: a step of 768 positions acts as 256.
    kqsp_setSystemSampleRate(441.0f);
    // 661.5 × 512 / 441 = 768, and 768 - 512 = 256. Two ticks then go from 0 to 256 and back to 0.
    osc.set(kqsp_osc::kMsgFrequency, 661.5f);
    EXPECT_EQ(osc.increment, 256.0f);
    osc.tick();
    EXPECT_EQ(osc.phase, 256.0f);
    osc.tick();
    EXPECT_EQ(osc.phase, 0.0f);

    // 840 whole cycles per sample is 430080 positions. However large the raw step, the phase must
    // stay within the table, since it picks the entries to read.
    kqsp_setSystemSampleRate(1.0f);
    osc.set(kqsp_osc::kMsgFrequency, 840.0f);
    for (int tick = 0; tick < 1000; ++tick)
    {
        osc.tick();
        ASSERT_TRUE(osc.phase >= 0.0f && osc.phase < 512.0f) << osc.phase;
    }
}

TEST_F(KqspOsc, StepThatIsNotFiniteStandsStill)
{
    // An infinite or not-a-number step would spoil the phase for good, and such a phase cannot
    // index the table, so the increment becomes 0.
    osc.retune(std::numeric_limits<float>::infinity());
    EXPECT_EQ(osc.increment, 0.0f);
    osc.set(kqsp_osc::kMsgFrequency, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(osc.increment, 0.0f);
}

TEST_F(KqspOsc, TickInterpolatesLinearlyAndWrapsTheUpperNeighbour)
{
    // The phase moves from 0 to 0.25 before the read, so the result already mixes in a quarter of
    // entry 1.
    osc.increment = 0.25f;
    EXPECT_EQ(osc.tick(), osc.table[0] * 0.75f + 0.25f * osc.table[1]);
    // Position 511.5 lies between the last entry and the first: the upper neighbour of 511 is 0,
    // not 512, which would be past the end.
    osc.phase = 511.0f;
    osc.increment = 0.5f;
    const float y = osc.tick();
    EXPECT_EQ(y, osc.table[511] * 0.5f + 0.5f * osc.table[0]);
    EXPECT_EQ(osc.lastOutput, y);
}

TEST_F(KqspOsc, NegativeIncrementWrapsBelowZero)
{
    osc.increment = -1.5f;
    osc.tick();
    // 0 - 1.5 + 512 = 510.5.
    EXPECT_EQ(osc.phase, 510.5f);
}

TEST_F(KqspOsc, PhaseMessageTakesDegrees)
{
    osc.set(kqsp_osc::kMsgPhase, 90.0f);
    // 90 / 360 × 512 = 128.
    EXPECT_EQ(osc.phase, 128.0f);
    osc.set(kqsp_osc::kMsgPhase, 180.0f);
    EXPECT_EQ(osc.phase, 256.0f);
    // The increment is still 0 after init, so the tick reads exactly the position that was set.
    EXPECT_EQ(osc.tick(), osc.table[256]);
}

// The sign is built into the entries, so a polarity message has to rebuild the table. A value of 1
// inverts and 0 sets it upright again.
TEST_F(KqspOsc, PolarityInvertsTheTable)
{
    osc.set(kqsp_osc::kMsgPolarity, 1.0f);
    EXPECT_EQ(osc.polarity, -1.0f);
    EXPECT_EQ(osc.table[127], -0.999925f);
    EXPECT_EQ(osc.table[384], 0.999925f);
    osc.set(kqsp_osc::kMsgPolarity, 0.0f);
    EXPECT_EQ(osc.table[127], 0.999925f);
}

struct WaveformCase
{
    // A float because messages carry floats; the fraction is dropped, so 2.9 selects waveform 2.
    float waveform;
    int index;
    float expected;
};

class KqspOscWaveforms : public ::testing::TestWithParam<WaveformCase>
{
};

// Every case starts from a freshly initialised oscillator, so no entries left by another waveform
// can satisfy it.
TEST_P(KqspOscWaveforms, FillTheTable)
{
    kqsp_osc osc;
    osc.init();
    const WaveformCase c = GetParam();
    osc.set(kqsp_osc::kMsgWaveform, c.waveform);
    EXPECT_FLOAT_EQ(osc.table[c.index], c.expected) << c.waveform << " [" << c.index << "]";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KqspOscWaveforms,
    ::testing::Values(WaveformCase{1.0f, 255, 1.0f}, WaveformCase{1.0f, 256, -1.0f},          // square
                      WaveformCase{2.0f, 64, 0.5f}, WaveformCase{2.0f, 128, 127.0f / 128.0f}, // triangle
                      WaveformCase{2.0f, 320, -0.5f}, WaveformCase{4.0f, 0, -1.0f},           // rising saw
                      WaveformCase{4.0f, 384, 0.5f}, WaveformCase{5.0f, 51, 1.0f},            // pulses
                      WaveformCase{5.0f, 52, -1.0f}, WaveformCase{6.0f, 128, -1.0f},
                      WaveformCase{9.0f, 169, 1.0f}, WaveformCase{9.0f, 170, -1.0f},
                      WaveformCase{10.0f, 0, 0.5f}, WaveformCase{10.0f, 384, 0.5f - 0.5f * 0.999925f},
                      WaveformCase{11.0f, 300, 0.0f}, WaveformCase{12.0f, 64, 0.75f}, // unipolar
                      WaveformCase{12.0f, 320, 0.25f}, WaveformCase{13.0f, 256, 0.5f},
                      WaveformCase{20.0f, 169, -1.0f}, WaveformCase{20.0f, 170, 0.0f},        // three steps
                      WaveformCase{20.0f, 341, 1.0f}, WaveformCase{21.0f, 128, -1.0f / 3.0f}, // staircases
                      WaveformCase{22.0f, 509, 1.0f}, WaveformCase{24.0f, 56, -0.75f},
                      WaveformCase{26.0f, 509, 1.0f}, WaveformCase{2.9f, 64, 0.5f})); // truncated

TEST_F(KqspOsc, StaircasesKeepTheEntriesAfterTheirLastStep)
{
    // 512 / 5 rounds down to 102, and 5 × 102 = 510, so entries 510 and 511 are never written and
    // keep the previous waveform.
    osc.set(kqsp_osc::kMsgWaveform, 22.0f); // 5 steps of 102 entries: 510 written
    EXPECT_EQ(osc.table[509], 1.0f);
    EXPECT_EQ(osc.table[510], -0.012272f); // still the sine
    EXPECT_EQ(osc.table[511], 0.0f);
}

TEST_F(KqspOsc, UnusedWaveformsAndMessagesChangeNothing)
{
    osc.set(kqsp_osc::kMsgFrequency, 100.0f);
    // A full copy, so that every table entry can be compared as well as the settings.
    const kqsp_osc before = osc;
    for (int message : {1, 9, 11, 14, 16, 19})
        osc.set(message, 3.0f);
    // These numbers select no shape, so the entries already in the table must survive each of
    // them.
    for (float waveform : {3.0f, 7.0f, 8.0f, 14.0f, 19.0f, 27.0f})
    {
        osc.set(kqsp_osc::kMsgWaveform, waveform);
        for (int i = 0; i < kqsp_osc::kTableSize; ++i)
            ASSERT_EQ(osc.table[i], before.table[i]) << waveform << " [" << i << "]";
    }
    EXPECT_EQ(osc.frequency, before.frequency);
    EXPECT_EQ(osc.increment, before.increment);
    EXPECT_EQ(osc.phase, before.phase);
    EXPECT_EQ(osc.polarity, before.polarity);
}
// The ticks read the shared sine only while the table holds it bit for bit; otherwise the table.
bool ticksReadTheTable(const kqsp_osc& osc)
{
    // Compares bits, not values: == would take -0.0f for 0.0f.
    return std::memcmp(osc.entries(), osc.table, sizeof osc.table) == 0;
}

TEST_F(KqspOsc, InitTicksFromTheSharedSine)
{
    EXPECT_TRUE(osc.readsSharedSine());
    // Comparing addresses shows that the shared array itself is read, not merely a table with
    // equal contents.
    EXPECT_EQ(osc.entries(), kqsp_osc::kSharedSine.data());
    EXPECT_TRUE(ticksReadTheTable(osc));
}

struct SharedSineCase
{
    const char* what;
    // Order matters, because a waveform may keep entries left by the one before it.
    std::vector<std::pair<int, float>> messages; ///< applied after init, in order
    bool shared;
};

class KqspOscSharedSine : public ::testing::TestWithParam<SharedSineCase>
{
};

TEST_P(KqspOscSharedSine, RebuildsChooseWhatTheTicksRead)
{
    const SharedSineCase& c = GetParam();
    kqsp_osc osc;
    osc.init();
    for (const auto& [message, value] : c.messages)
        osc.set(message, value);
    EXPECT_EQ(osc.readsSharedSine(), c.shared) << c.what;
    // Exactly one source may be in use: the own table whenever the shared sine is not. The bit
    // comparison below then holds for either choice, so a wrongly chosen shared sine would show
    // up.
    EXPECT_EQ(osc.entries() == osc.table, !c.shared) << c.what;
    EXPECT_TRUE(ticksReadTheTable(osc)) << c.what;
}

constexpr int kWave = kqsp_osc::kMsgWaveform;
constexpr int kPolarity = kqsp_osc::kMsgPolarity;

// The choice depends on the entries, not on the waveform number: waveform 3 keeps the sine and may
// share it, while waveform 7 after a staircase keeps the staircase and may not. Any rebuild can
// switch the source in either direction.
INSTANTIATE_TEST_SUITE_P(
    Cases, KqspOscSharedSine,
    ::testing::Values(
        SharedSineCase{"square", {{kWave, 1.0f}}, false},
        SharedSineCase{"square, then sine", {{kWave, 1.0f}, {kWave, 0.0f}}, true},
        SharedSineCase{"unipolar sine", {{kWave, 10.0f}}, false},
        SharedSineCase{"inverted", {{kPolarity, 1.0f}}, false},
        SharedSineCase{"inverted and back", {{kPolarity, 1.0f}, {kPolarity, 0.0f}}, true},
        SharedSineCase{"a waveform that keeps the sine", {{kWave, 3.0f}}, true},
        // Each rebuild while inverted inverts a kept table again: the second gives the sine back.
        SharedSineCase{"kept table inverted once", {{kWave, 3.0f}, {kPolarity, 1.0f}}, false},
        SharedSineCase{"kept table inverted by two rebuilds",
                       {{kWave, 3.0f}, {kPolarity, 1.0f}, {kPolarity, 2.0f}},
                       true},
        SharedSineCase{"staircase keeping sine entries", {{kWave, 22.0f}}, false},
        SharedSineCase{"staircase, then a waveform that keeps it", {{kWave, 22.0f}, {kWave, 7.0f}}, false},
        SharedSineCase{"frequency and phase only",
                       {{kqsp_osc::kMsgFrequency, 300.0f}, {kqsp_osc::kMsgPhase, 45.0f}},
                       true}));

TEST_F(KqspOsc, CopiesTickFromTheirOwnTableOrTheSharedSine)
{
    // Copied while the source still ticks from the shared sine, so the copy must do so too.
    const kqsp_osc sineCopy = osc;
    EXPECT_TRUE(sineCopy.readsSharedSine());

    osc.set(kqsp_osc::kMsgWaveform, 1.0f);
    kqsp_osc squareCopy = osc;
    kqsp_osc assigned;
    // Initialised first, so the assignment has to replace an existing sine table and its shared
    // source.
    assigned.init();
    assigned = osc;
    const kqsp_osc& alias = assigned;
    assigned = alias; // self-assignment keeps the table
    // The source's next rebuild must not reach the copies' ticks.
    osc.set(kqsp_osc::kMsgWaveform, 0.0f);
    for (kqsp_osc* copy : {&squareCopy, &assigned})
    {
        // A copied pointer would still lead to the source's table; each copy must point at its
        // own.
        EXPECT_EQ(copy->entries(), copy->table);
        // Entry 300 lies in the square's second half, so it holds -1, and with no increment the
        // tick reads just that entry. Reading the source, now a sine again, would give about
        // -0.51.
        copy->phase = 300.0f;
        copy->increment = 0.0f;
        EXPECT_EQ(copy->tick(), -1.0f);
    }
}
} // namespace
